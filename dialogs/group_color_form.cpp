#include "dialogs/group_color_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>
#include <memory>

#include "document/appearance_swatch.h"
#include "drawing/device_context.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_repos.h"
#include "foundation/localize.h"
#include "objects/part.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kGroupColorHelpContext = kPlTopicSelections;

enum class EList { LineColors, Fills, CaptionColors, LineStyles };

CPlIntRect Grown(const QRect& rect)
{
    CPlIntRect out;
    IntRectSet(out, rect.left() - 2, rect.top() - 2, rect.right() + 1 + 2, rect.bottom() + 1 + 2);
    return out;
}

// Paints the entries of one of the merger's lists through the plan's drawing context.
class CEntryPainter final : public QStyledItemDelegate {
public:
    CEntryPainter(const CPlGroupColorMerger& merger, EList list, int height, QObject* parent)
        : QStyledItemDelegate(parent), m_merger(merger), m_list(list), m_height(height)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        painter->fillRect(option.rect, option.palette.base());
        CPlDeviceContext device(painter);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        const CPlIntRect rect = Grown(option.rect);
        if (m_list == EList::LineStyles) {
            if (row < 0 || row >= static_cast<int>(m_merger.LineStyles.size()))
                return;
            const int style = m_merger.LineStyles[row];
            const int pen = style == 1 ? 2 : style == 2 ? 3 : 0;
            const int middle = (rect.top + rect.bottom) / 2;
            dc->PushPen(pen, 2, 0, 255);
            dc->MoveTo(rect.left + 3, middle);
            dc->LineTo(rect.right - 4, middle);
            dc->PopPen();
            return;
        }
        CPlAppearance appearance;
        if (m_list == EList::Fills) {
            if (row < 0 || row >= static_cast<int>(m_merger.Fills.size()))
                return;
            appearance = m_merger.Fills[row];
        } else {
            const std::vector<int32_t>& colours =
                m_list == EList::LineColors ? m_merger.LineColors : m_merger.CaptionColors;
            if (row < 0 || row >= static_cast<int>(colours.size()))
                return;
            const uint32_t value = static_cast<uint32_t>(colours[row]);
            if (value == kPlNoColorValue) {
                const CPlStringW text = CPlLocalize::GetInstance()->GetMessageText(75, u"transparent");
                painter->drawText(option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                  QString::fromStdU16String(text));
                return;
            }
            appearance.color = value & 0xFFFFFF;
        }
        CPlAppearanceSwatch swatch(appearance);
        DrawAppearanceSwatch(*dc, rect, swatch, 0, kPlNoColorValue);
    }

private:
    const CPlGroupColorMerger& m_merger;
    EList m_list;
    int m_height;
};

// The closed box shows its chosen entry as the open list draws it, also while a box of one
// entry is disabled.
class CSwatchBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox frame;
        initStyleOption(&frame);
        frame.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, frame);
        if (currentIndex() < 0)
            return;
        QStyleOptionViewItem item;
        item.initFrom(this);
        item.rect = style()->subControlRect(QStyle::CC_ComboBox, &frame, QStyle::SC_ComboBoxEditField, this);
        painter.setClipRect(item.rect);
        itemDelegate()->paint(&painter, item, model()->index(currentIndex(), modelColumn(), rootModelIndex()));
    }
};

QComboBox* MakeBox(QWidget* parent, const char* name, int tag, const CPlGroupColorMerger& merger, EList list,
                   int itemHeight)
{
    auto* box = new CSwatchBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setProperty("Tag", tag);
    box->setItemDelegate(new CEntryPainter(merger, list, itemHeight, box));
    return box;
}

void Fill(QComboBox* box, size_t count)
{
    box->clear();
    for (size_t i = 0; i < count; ++i)
        box->addItem(QString());
}

void Show(QComboBox* box, int choice)
{
    box->setCurrentIndex(choice);
    box->setEnabled(box->count() > 1);
}

void SetText(QWidget* widget, const CPlLocalize& texts, int section, int item)
{
    const QString old = widget->property("text").toString();
    const CPlStringW text = texts.GetText(section, item, CPlStringW(old.toStdU16String()));
    widget->setProperty("text", QString::fromStdU16String(text));
}

}  // namespace

TFormGroupColor::TFormGroupColor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGroupColor"));
    // F1 asks for the topic the Help button asks for.
    setProperty("HelpContext", kGroupColorHelpContext);
    setWindowTitle(QStringLiteral("Complex Object"));
    resize(416, 114);
    m_colors = new QGroupBox(QStringLiteral("Colors"), this);
    m_colors->setObjectName(QStringLiteral("GroupBoxColors"));
    m_line = new QLabel(QStringLiteral("Line:"), m_colors);
    m_style = new QLabel(QStringLiteral("Style:"), m_colors);
    m_fill = new QLabel(QStringLiteral("Fill:"), m_colors);
    m_caption = new QLabel(QStringLiteral("Caption:"), m_colors);
    CbLineColor = MakeBox(m_colors, "CbLineColor", 0, m_merger, EList::LineColors, 14);
    CbLineStyle = MakeBox(m_colors, "CbLineStyle", 3, m_merger, EList::LineStyles, 14);
    CbFillColor = MakeBox(m_colors, "CbFillColor", 1, m_merger, EList::Fills, 36);
    CbTextColor = MakeBox(m_colors, "CbTextColor", 2, m_merger, EList::CaptionColors, 14);
    auto* grid = new QGridLayout(m_colors);
    grid->addWidget(m_line, 0, 0);
    grid->addWidget(CbLineColor, 0, 1);
    grid->addWidget(m_style, 0, 2);
    grid->addWidget(CbLineStyle, 0, 3);
    grid->addWidget(m_fill, 1, 0);
    grid->addWidget(CbFillColor, 1, 1);
    grid->addWidget(m_caption, 1, 2);
    grid->addWidget(CbTextColor, 1, 3);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("BtnHelp"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kGroupColorHelpContext);
    });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_colors, 1);
    layout->addLayout(buttons);
    Relocalize();
}

void TFormGroupColor::LoadMerger(const CPlGroupColorMerger& merger)
{
    if (&merger != &m_merger)
        m_merger = merger;
    Fill(CbLineColor, m_merger.LineColors.size());
    Fill(CbFillColor, m_merger.Fills.size());
    Fill(CbTextColor, m_merger.CaptionColors.size());
    Fill(CbLineStyle, m_merger.LineStyles.size());
    for (int32_t* choice :
         {&m_merger.LineColorChoice, &m_merger.FillChoice, &m_merger.CaptionColorChoice, &m_merger.LineStyleChoice}) {
        if (*choice < 0)
            *choice = 0;
    }
    ShowChoices();
}

void TFormGroupColor::ShowChoices()
{
    Show(CbLineColor, m_merger.LineColorChoice);
    Show(CbFillColor, m_merger.FillChoice);
    Show(CbTextColor, m_merger.CaptionColorChoice);
    Show(CbLineStyle, m_merger.LineStyleChoice);
}

void TFormGroupColor::showEvent(QShowEvent* event)
{
    ShowChoices();
    // A first entry without a colour is a poor default where there is a real one.
    auto skipUnset = [](QComboBox* box, bool firstUnset) {
        if (box->count() > 1 && firstUnset)
            box->setCurrentIndex(1);
    };
    skipUnset(CbLineColor,
              !m_merger.LineColors.empty() && static_cast<uint32_t>(m_merger.LineColors[0]) == kPlNoColorValue);
    skipUnset(CbFillColor, !m_merger.Fills.empty() && m_merger.Fills[0].color == kPlNoColorValue);
    skipUnset(CbTextColor,
              !m_merger.CaptionColors.empty() && static_cast<uint32_t>(m_merger.CaptionColors[0]) == kPlNoColorValue);
    QDialog::showEvent(event);
}

void TFormGroupColor::StoreChoices(CPlPart& object)
{
    m_merger.LineColorChoice = CbLineColor->currentIndex();
    m_merger.FillChoice = CbFillColor->currentIndex();
    m_merger.CaptionColorChoice = CbTextColor->currentIndex();
    m_merger.LineStyleChoice = CbLineStyle->currentIndex();
    m_merger.Apply(object);
}

void TFormGroupColor::Relocalize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("ObjectPropertiesDlg");
    if (section < 0)
        return;
    const int messages = texts.FindSection("Messages");
    const CPlStringW title = texts.GetText(messages, 72, CPlStringW(windowTitle().toStdU16String()));
    setWindowTitle(QString::fromStdU16String(title));
    m_colors->setTitle(
        QString::fromStdU16String(texts.GetText(section, 10, CPlStringW(m_colors->title().toStdU16String()))));
    SetText(m_line, texts, section, 11);
    SetText(m_fill, texts, section, 12);
    SetText(m_caption, texts, section, 13);
    SetText(m_style, texts, section, 22);
    SetText(m_ok, texts, messages, 1);
    SetText(m_cancel, texts, messages, 2);
    SetText(m_help, texts, messages, 4);
}
