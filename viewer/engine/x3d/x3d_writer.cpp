#include "viewer/engine/x3d/x3d_writer.h"

void TX3DWriter::WriteIndent(const std::string& s)
{
    if (m_discardNextIndent)
        m_discardNextIndent = false;
    else
        Write(m_indent);
    Write(s);
}
