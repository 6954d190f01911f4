#pragma once
// The language dialog ("Select the Language"): the user interface language among the
// installed language files that name a language, and the user's country from the
// countries file, whose code the setting "Country" keeps for the program's web
// requests. It also serves as the first-start question for both.

#include <QDialog>
#include <QTimer>

#include <functional>

#include "foundation/countries_file.h"

class CPlLocalize;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TFormLang : public QDialog {
public:
    explicit TFormLang(QWidget* parent = nullptr);

    // The texts of "LanguagesDlg" and the buttons; nothing without that section.
    void Localize();
    // 1 after OK, 2 otherwise.
    int ShowModal();
    // Fills the lists (the countries file only until it was once found).
    void FormShow();
    void BtnOKClick();
    // The delayed country question of the first start.
    void Timer1Timer();

    // Reads the countries file when the list is still empty; true when it has countries.
    [[nodiscard]] bool LoadCountries();
    const SPlCountryList& Countries() const { return m_countries; }

    // Set by the start timer: 200 ms after showing, the dialog asks for the country.
    bool CountryPrompt = false;
    // Makes the language of the identifier current and relocalises every window; the
    // main window sets it. Empty: only the language is switched.
    std::function<void(int languageId)> relocalize;

    QLabel* LbLang = nullptr;
    QListWidget* LsLang = nullptr;
    QLabel* LbCountry = nullptr;
    QComboBox* CbCountry = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPlLocalize& m_texts;
    int m_section = -1;
    SPlCountryList m_countries;
};
