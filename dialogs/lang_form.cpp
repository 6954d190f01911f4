#include "dialogs/lang_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_text.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"

namespace {

const char16_t* const kEnglishTitle = u"Select the Language";
const char16_t* const kSelectCountry = u"Please select your country.";

// The item's text when it is there and not empty.
bool TryGetText(const CPlLocalize& texts, int section, int item, CPlStringW& out)
{
    return texts.LookupText(section, item, out) && !out.IsEmpty();
}

}  // namespace

TFormLang::TFormLang(QWidget* parent) : QDialog(parent), m_texts(*CPlLocalize::GetInstance())
{
    setObjectName(QStringLiteral("FormLang"));
    setWindowTitle(QtText(kEnglishTitle));
    setFixedSize(293, 325);
    auto* layout = new QVBoxLayout(this);
    LbLang = new QLabel(QStringLiteral("Available languages"), this);
    LsLang = new QListWidget(this);
    LsLang->setObjectName(QStringLiteral("LsLang"));
    LbCountry = new QLabel(QStringLiteral("Country:"), this);
    CbCountry = new QComboBox(this);
    CbCountry->setObjectName(QStringLiteral("CbCountry"));
    CbCountry->setMaxVisibleItems(20);
    layout->addWidget(LbLang);
    layout->addWidget(LsLang, 1);
    layout->addWidget(LbCountry);
    layout->addWidget(CbCountry);
    auto* buttons = new QHBoxLayout();
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
    Timer1.setInterval(200);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    m_section = m_texts.FindSection("LanguagesDlg");
    LogPrintf("TFormLang\n");
}

void TFormLang::Localize()
{
    m_section = m_texts.FindSection("LanguagesDlg");
    if (m_section < 0)
        return;
    CPlStringW text;
    if (TryGetText(m_texts, m_section, 1, text)) {
        // The English title stays readable in every language.
        if (text != kEnglishTitle)
            text += CPlStringW(u" / ") + kEnglishTitle;
        setWindowTitle(QtText(text));
    }
    if (TryGetText(m_texts, m_section, 2, text))
        LbLang->setText(QtText(text));
    if (TryGetText(m_texts, m_section, 4, text))
        LbCountry->setText(QtText(text));
    BtnOK->setText(QtText(m_texts.GetMessageText(1, u"OK")));
    BtnCancel->setText(QtText(m_texts.GetMessageText(2, u"Cancel")));
}

int TFormLang::ShowModal()
{
    return exec();
}

void TFormLang::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TFormLang::LoadCountries()
{
    if (m_countries.codes.empty()) {
        // An unreadable list leaves no countries, which the result below reports.
        static_cast<void>(ReadCountriesFile(GetCountriesFilePath(), m_countries));
        CbCountry->clear();
        for (const CPlStringW& name : m_countries.names)
            CbCountry->addItem(QtText(name));
    }
    return !m_countries.codes.empty();
}

void TFormLang::FormShow()
{
    // Without the countries file the country box stays empty; the languages still show.
    static_cast<void>(LoadCountries());
    const int current = m_texts.GetLanguageId();
    LsLang->clear();
    const int n = m_texts.CountNamedLanguages();
    LsLang->setSortingEnabled(false);
    for (int i = 0; i < n; ++i) {
        CPlStringW name;
        int id = 0;
        if (!m_texts.GetNamedLanguage(i, name, id))
            continue;
        auto* row = new QListWidgetItem(QtText(name), LsLang);
        row->setData(Qt::UserRole, id);
    }
    LsLang->setEnabled(n > 0);
    LsLang->setSortingEnabled(n > 0);
    if (n > 0)
        LsLang->sortItems();
    CPlStringW proposal;
    if (n == 0) {
        LsLang->addItem(QStringLiteral("No translations available. Install the program"));
        LsLang->addItem(QStringLiteral("with \"Additional Languages\" option checked."));
    } else {
        for (int row = 0; row < LsLang->count(); ++row) {
            if (LsLang->item(row)->data(Qt::UserRole).toInt() == current) {
                LsLang->setCurrentRow(row);
                break;
            }
        }
        if (const CPlLocFileInfo* language = m_texts.FindLanguageById(current))
            proposal = language->DefaultCountry;
    }
    const CPlStringW& country = CPlOptions::GetInstance()->Country;
    if (!country.IsEmpty())
        proposal = country;
    int selected = -1;
    if (!proposal.IsEmpty()) {
        for (size_t i = 0; i < m_countries.codes.size(); ++i) {
            if (m_countries.codes[i] == proposal) {
                selected = static_cast<int>(i);
                break;
            }
        }
    }
    CbCountry->setCurrentIndex(selected);
    if (CountryPrompt)
        Timer1.start();
}

void TFormLang::Timer1Timer()
{
    Timer1.stop();
    if (!CountryPrompt)
        return;
    CbCountry->setFocus();
    CurrentAppHelper()->ShowMessageBox(m_texts.GetText(m_section, 5, kSelectCountry), u"Mirvale", kPlMsgIconInformation,
                                       nullptr);
    CountryPrompt = false;
}

void TFormLang::BtnOKClick()
{
    const int country = CbCountry->currentIndex();
    // Without a countries file there is nothing to choose: the language alone is taken.
    if (country < 0 && !m_countries.codes.empty()) {
        CurrentAppHelper()->ShowMessageBox(m_texts.GetText(m_section, 5, kSelectCountry),
                                           m_texts.GetMessageText(34, u"Error"), kPlMsgIconError, nullptr);
        return;
    }
    if (country >= 0 && country < static_cast<int>(m_countries.codes.size()))
        CPlOptions::GetInstance()->Country = m_countries.codes[static_cast<size_t>(country)];
    if (LsLang->isEnabled()) {
        if (QListWidgetItem* row = LsLang->currentItem(); row != nullptr && row->isSelected()) {
            const int id = row->data(Qt::UserRole).toInt();
            if (relocalize)
                relocalize(id);
            else
                m_texts.SetLanguageById(id);
        }
    }
    done(1);
}
