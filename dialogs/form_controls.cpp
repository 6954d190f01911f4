#include "dialogs/form_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include "dialogs/image_box.h"
#include "drawing/device_context.h"

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int width, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, width, 21);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(x, y);
    return box;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->move(x, y);
    return button;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text, int x, int y, int width)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(text));
    button->setGeometry(x, y, width, 22);
    return button;
}

void SetShown(QWidget* widget, bool shown)
{
    widget->setVisible(shown);
    widget->setEnabled(shown);
}

QColor ColorRefColor(uint32_t colour, int alpha)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF), alpha);
}

QPainter& ImagePainter(CPlImageBox* image)
{
    QPainter& painter = *image->Control().GetCanvasHdc()->Painter();
    painter.resetTransform();
    return painter;
}
