// The 3D mouse (six-axis controller) of a window. Its vendor library does
// not exist on this platform, so the device never loads and the container
// never polls it; a subclass standing for a real device reports Loaded and
// its sensor readings.
#pragma once

#include <string>

enum TEmulationType { etNone, etMouse, etKeyboard, etMouseKeyboard, etCustom };

class T3DConnexionDevice {
public:
    explicit T3DConnexionDevice(const std::string& applicationName);
    virtual ~T3DConnexionDevice() = default;
    T3DConnexionDevice(const T3DConnexionDevice&) = delete;
    T3DConnexionDevice& operator=(const T3DConnexionDevice&) = delete;

    const std::string& ApplicationName() const { return m_applicationName; }
    TEmulationType EmulationType = etNone;
    std::string RevisionNumber;
    double SensorPeriod = 0;
    int KeyboardEmulationThreshold = 0;

    // Whether the device was created and connected; only then is the sensor read.
    virtual bool Loaded() const { return false; }
    // The translation vector and its length; zeros without a device.
    virtual void GetSensorTranslation(double& x, double& y, double& z, double& length);
    // The rotation axis and angle; zeros without a device.
    virtual void GetSensorRotation(double& x, double& y, double& z, double& angle);

private:
    std::string m_applicationName;
};
