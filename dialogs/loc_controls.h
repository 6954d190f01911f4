#pragma once
// The window library's controls as the controls that the language texts set (CPlLocalize's
// Localize... operations): a text found replaces the caption, a missing one leaves it.

#include <QAbstractButton>
#include <QWidget>

#include "drawing/qt_text.h"
#include "foundation/localize.h"

// A widget whose caption is the text its setter sets; its hint is the tool tip.
template <class TControl, void (TControl::*SetText)(const QString&)> class CPlLocWidget final : public IPlLocControl {
public:
    explicit CPlLocWidget(TControl& control) : m_control(control) { }
    void SetCaption(const CPlStringW& text) override { (m_control.*SetText)(QtText(text)); }
    void SetHint(const CPlStringW& text) override { m_control.setToolTip(QtText(text)); }

private:
    TControl& m_control;
};

using CPlLocButton = CPlLocWidget<QAbstractButton, &QAbstractButton::setText>;
using CPlLocForm = CPlLocWidget<QWidget, &QWidget::setWindowTitle>;
