#include "dialogs/rename_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/form_controls.h"
#include "drawing/qt_text.h"
#include "foundation/localize.h"

TFormRename::TFormRename(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRename"));
    setWindowTitle(QStringLiteral("Rename"));
    setFixedSize(298, 70);
    auto* layout = new QVBoxLayout(this);
    LbPrompt = new QLabel(QStringLiteral("Enter new name"), this);
    EdText = new QLineEdit(this);
    layout->addWidget(LbPrompt);
    layout->addWidget(EdText);
    auto* buttons = new QHBoxLayout();
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnOK->setAutoDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(kPlRenameOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(kPlRenameCancel); });
    // Esc and the close box reject.
    connect(this, &QDialog::rejected, this, [this] { setResult(kPlRenameCancel); });
}

void TFormRename::Localize()
{
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int section = texts.FindSection("RenameDlg");
    if (section < 0)
        return;
    CPlStringW text;
    if (texts.LookupText(section, 1, text) && !text.IsEmpty())
        setWindowTitle(QtText(text));
    if (texts.LookupText(section, 2, text) && !text.IsEmpty())
        LbPrompt->setText(QtText(text));
    const int messages = texts.FindSection("Messages");
    if (texts.LookupText(messages, 1, text) && !text.IsEmpty())
        BtnOK->setText(QtText(text));
    if (texts.LookupText(messages, 2, text) && !text.IsEmpty())
        BtnCancel->setText(QtText(text));
}

int TFormRename::ShowModal()
{
    const int result = exec();
    return result == kPlRenameOk ? kPlRenameOk : kPlRenameCancel;
}

void TFormRename::FormShow()
{
    EdText->setFocus();
    EdText->selectAll();
}

void TFormRename::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    FitToTexts(this);
}
