#include "viewer/engine/ui/qt/file_dialogs.h"

#include "viewer/engine/base/image_files.h"
#include "viewer/engine/ui/window_glue.h"

const char* const Open3DModelFilters =
    "All Files|*|*All 3D models|*.wrl;*.wrl.gz;*.wrz;*.x3d;*.x3dz;*.x3d.gz;*.x3dv;*.x3dvz;*.x3dv.gz;*.dae;*.iv;"
    "*.3ds;*.md3;*.obj;*.geo|VRML (*.wrl, *.wrl.gz, *.wrz)|*.wrl;*.wrl.gz;*.wrz|X3D XML (*.x3d, *.x3dz, *.x3d.gz)|"
    "*.x3d;*.x3dz;*.x3d.gz|X3D classic (*.x3dv, *.x3dvz, *.x3dv.gz)|*.x3dv;*.x3dvz;*.x3dv.gz|Collada (*.dae)|*.dae|"
    "Inventor (*.iv)|*.iv|3D Studio (*.3ds)|*.3ds|Quake 3 engine models (*.md3)|*.md3|Wavefront (*.obj)|*.obj|"
    "Videoscape (*.geo)|*.geo";

QStringList DialogTextToNameFilters(const std::string& filterText)
{
    const QStringList parts = QString::fromStdString(filterText).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

TZidariOpenDialog::TZidariOpenDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
}

TZidariSaveDialog::TZidariSaveDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
}

void TZidariFilteredDialogState::InitFilters(QFileDialog& dialog, const TFileFilterList& filters)
{
    std::string text;
    std::int32_t index = 0;
    FileFiltersToDialogText(filters, text, index, true);
    InitFilters(dialog, text, index);
}

void TZidariFilteredDialogState::InitFilters(QFileDialog& dialog, const std::string& engineFilters)
{
    std::string text;
    std::int32_t index = 0;
    FileFiltersToDialogText(engineFilters, text, index, true);
    InitFilters(dialog, text, index);
}

void TZidariFilteredDialogState::InitFilters(QFileDialog& dialog, const std::string& text, std::int32_t index)
{
    m_dialog = &dialog;
    SetFilter(text);
    SetFilterIndex(index);
    m_defaultFilter = m_filter;
    m_defaultFilterIndex = m_filterIndex;
}

void TZidariFilteredDialogState::SetFilter(const std::string& filter)
{
    m_filter = filter;
    if (!m_dialog)
        return;
    m_dialog->setNameFilters(DialogTextToNameFilters(filter));
    SetFilterIndex(m_filterIndex);
}

void TZidariFilteredDialogState::SetFilterIndex(std::int32_t filterIndex)
{
    m_filterIndex = filterIndex;
    if (!m_dialog)
        return;
    const QStringList names = m_dialog->nameFilters();
    if (filterIndex >= 1 && filterIndex <= names.size())
        m_dialog->selectNameFilter(names[filterIndex - 1]);
}

TZidariOpen3DDialog::TZidariOpen3DDialog(QWidget* parent) : TZidariOpenDialog(parent)
{
    InitFilters(*this, std::string(Open3DModelFilters));
}

TZidariOpenImageDialog::TZidariOpenImageDialog(QWidget* parent) : TZidariOpenDialog(parent)
{
    InitFilters(*this, LoadImageFileFilters());
}

TZidariSaveImageDialog::TZidariSaveImageDialog(QWidget* parent) : TZidariSaveDialog(parent)
{
    InitFilters(*this, SaveImageFileFilters());
}
