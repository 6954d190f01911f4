#include "viewer/engine/ui/mouse_3d.h"

T3DConnexionDevice::T3DConnexionDevice(const std::string& applicationName) : m_applicationName(applicationName) { }

void T3DConnexionDevice::GetSensorTranslation(double& x, double& y, double& z, double& length)
{
    x = y = z = length = 0;
}

void T3DConnexionDevice::GetSensorRotation(double& x, double& y, double& z, double& angle)
{
    x = y = z = angle = 0;
}
