// Qt file dialogs filled with the engine's file filters: 3D models, images
// to load and images to save. Each remembers the filters its constructor
// set, so a caller can tell whether Filter or FilterIndex were changed.
#pragma once

#include "viewer/engine/base/file_filters.h"

#include <QFileDialog>
#include <QStringList>

#include <cstdint>
#include <string>

// "Name|*.a;*.b|Other|*.c|" as Qt name filters "Name (*.a *.b)", "Other (*.c)".
QStringList DialogTextToNameFilters(const std::string& filterText);

class TZidariOpenDialog : public QFileDialog {
public:
    explicit TZidariOpenDialog(QWidget* parent = nullptr);
};

class TZidariSaveDialog : public QFileDialog {
public:
    explicit TZidariSaveDialog(QWidget* parent = nullptr);
};

// The filter text in the dialog form "Name|patterns|..." and the 1-based
// index of the chosen filter, both handed on to the dialog.
class TZidariFilteredDialogState {
public:
    const std::string& Filter() const { return m_filter; }
    std::int32_t FilterIndex() const { return m_filterIndex; }
    void SetFilter(const std::string& filter);
    void SetFilterIndex(std::int32_t filterIndex);
    // Whether a settings writer must keep them: either differs from what the constructor set.
    bool FiltersStored() const { return m_filter != m_defaultFilter || m_filterIndex != m_defaultFilterIndex; }

protected:
    // Through FileFiltersToDialogText, keeping the "All" filters; the result becomes the default.
    void InitFilters(QFileDialog& dialog, const TFileFilterList& filters);
    void InitFilters(QFileDialog& dialog, const std::string& engineFilters);

private:
    void InitFilters(QFileDialog& dialog, const std::string& dialogText, std::int32_t filterIndex);

    QFileDialog* m_dialog = nullptr;
    std::string m_filter;
    std::int32_t m_filterIndex = 0;
    std::string m_defaultFilter;
    std::int32_t m_defaultFilterIndex = 0;
};

class TZidariOpen3DDialog : public TZidariOpenDialog, public TZidariFilteredDialogState {
public:
    explicit TZidariOpen3DDialog(QWidget* parent = nullptr);
};

class TZidariOpenImageDialog : public TZidariOpenDialog, public TZidariFilteredDialogState {
public:
    explicit TZidariOpenImageDialog(QWidget* parent = nullptr);
};

class TZidariSaveImageDialog : public TZidariSaveDialog, public TZidariFilteredDialogState {
public:
    explicit TZidariSaveImageDialog(QWidget* parent = nullptr);
};

// The engine's filter text of the 3D model formats it reads.
extern const char* const Open3DModelFilters;
