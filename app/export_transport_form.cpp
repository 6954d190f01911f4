#include "app/export_transport_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/window_helpers.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "output/transport_export.h"

TFormExportTransport::TFormExportTransport(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    LogPrintf("TFormExportTransport\n");
    setObjectName(QStringLiteral("FormExportTransport"));
    setWindowTitle(QStringLiteral("Collect for Output"));
    LbMessage = new QLabel(QStringLiteral("Copies the project file and all textures used into output folder, so "
                                          "that you can compress it and send the project to somewone else."),
                           this);
    LbMessage->setObjectName(QStringLiteral("LbMessage"));
    LbMessage->setWordWrap(true);
    LbOutputFolder = new QLabel(QStringLiteral("Output folder:"), this);
    LbOutputFolder->setObjectName(QStringLiteral("LbOutputFolder"));
    EdOutputFolder = new QLineEdit(this);
    EdOutputFolder->setObjectName(QStringLiteral("EdOutputFolder"));
    EdOutputFolder->setText(QtText(DefaultExportFolder()));
    BtnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    BtnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(LbMessage, 0, 0, 1, 3);
    layout->addWidget(LbOutputFolder, 1, 0, 1, 3);
    layout->addWidget(EdOutputFolder, 2, 0, 1, 2);
    layout->addWidget(BtnBrowse, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons, 3, 0, 1, 3);
    setMinimumWidth(420);
    setSizeGripEnabled(false);

    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
}

bool TFormExportTransport::BtnOKClick()
{
    const EPlTransportResult result = ExportForTransport(m_core.m_project, m_core.m_projectFileName,
                                                         PlText(EdOutputFolder->text()), *CurrentAppHelper());
    if (result != EPlTransportResult::Written)
        return false;
    accept();
    return true;
}

void TFormExportTransport::BtnBrowseClick()
{
    if (!chooseFolder)
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW chosen =
        chooseFolder(texts.GetText(texts.ExportHTMLDlgSection, 23, u"Output folder:"), PlText(EdOutputFolder->text()));
    if (!chosen.IsEmpty())
        EdOutputFolder->setText(QtText(chosen));
}

void TFormExportTransport::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CPlStringW text;
    if (texts.LookupText(texts.MainMenuSection, 92, text) && !text.empty())
        setWindowTitle(QtText(text));
    const struct {
        int section;
        int item;
        QLabel* label;
        QPushButton* button;
    } rows[] = {{texts.MessagesSection, 146, LbMessage, nullptr},
                {texts.FindSection("MergeRoomsDlg"), 4, nullptr, BtnBrowse},
                {texts.ExportHTMLDlgSection, 23, LbOutputFolder, nullptr},
                {texts.MessagesSection, 1, nullptr, BtnOK},
                {texts.MessagesSection, 2, nullptr, BtnCancel}};
    for (const auto& row : rows) {
        if (row.section < 0 || !texts.LookupText(row.section, row.item, text) || text.empty())
            continue;
        if (row.label != nullptr)
            row.label->setText(QtText(text));
        else
            row.button->setText(QtText(text));
    }
}
