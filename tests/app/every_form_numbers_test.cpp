// Every number field of every form of the main window's own list: a number beyond what
// the field can hold, typed and taken with the form's OK, keeps the form open with the
// message for a bad number, whichever form it is. The fields are found in the forms
// themselves (the edits their builders mark as numbers, in each state a form declares),
// and an edit that shows a number must be one of them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "app_test_support.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "foundation/float_text.h"

namespace {

QString FieldName(const QLineEdit& field)
{
    return field.objectName().isEmpty() ? QStringLiteral("an unnamed edit") : field.objectName();
}

class EveryFormNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = apptest::StartWindowOnSample();
        // A form that closed after all must not wait in a modal dialog of its own.
        run->window->runDialog = [](QDialog*) { return int(QDialog::Rejected); };
        closer.start(200);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != current)
                modal->close();
        });
    }

    // Types each refused text into the field and takes it: the form stays, with the
    // message naming the text; then the field gets its text back.
    void CheckField(const char* formName, QDialog& form, QLineEdit& field)
    {
        const QString name = FieldName(field);
        SCOPED_TRACE(name.toStdString());
        QAbstractButton* ok = apptest::AcceptingButton(form, field);
        ASSERT_NE(ok, nullptr) << formName << ": no button takes " << name.toStdString();
        std::vector<const char*> refused = {"1e999", "-1e999"};
        if (NumberFieldOf(field) == EPlNumberField::Length) {
            // Also a length whose leading number alone is read, and is too large to keep.
            refused.push_back("1e300");
            refused.push_back("99999999 cm");
        }
        const QString before = field.text();
        for (const char* typed : refused) {
            run->boxes.clear();
            field.setText(QString::fromLatin1(typed));
            ok->click();
            QApplication::processEvents();
            EXPECT_TRUE(form.isVisible()) << formName << " closed on " << typed << " in " << name.toStdString();
            ASSERT_EQ(run->boxes.size(), 1u) << formName << ": " << typed << " in " << name.toStdString();
            EXPECT_EQ(run->boxes[0].text,
                      CPlStringW(u"\"") + PlText(QString::fromLatin1(typed)) + u"\" is not a valid number.");
            EXPECT_EQ(run->boxes[0].caption, CPlStringW(u"Error"));
            if (!form.isVisible())
                form.show();
        }
        field.setText(before);
    }

    std::unique_ptr<apptest::CStartedWindow> run;
    QTimer closer;
    QWidget* current = nullptr;  // the form under test, modal or not
};

TEST_F(EveryFormNumbers, ARefusedNumberKeepsEveryFormOpenWithTheMessage)
{
    int checked = 0;
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        SCOPED_TRACE(entry.name);
        auto* form = qobject_cast<QDialog*>(entry.make(*run->window));
        if (form == nullptr)
            continue;  // a panel beside the plan takes its numbers as they are typed
        current = form;
        form->show();
        QApplication::processEvents();
        apptest::ForEachFormState(*form, [&](int, int) {
            for (QLineEdit* field : apptest::OfferedEdits(*form)) {
                double shown = 0.0;
                if (NumberFieldOf(*field) == EPlNumberField::Text)
                    continue;
                if (NumberFieldOf(*field) == EPlNumberField::None) {
                    // Text fields stay free; an edit showing a number is a number field.
                    EXPECT_FALSE(TextToFloat(PlText(field->text()), CPlFormatSettings::Current(), shown))
                        << entry.name << ": " << FieldName(*field).toStdString() << " shows the number \""
                        << field->text().toStdString() << "\" but is no number field";
                    continue;
                }
                CheckField(entry.name, *form, *field);
                ++checked;
            }
        });
        form->hide();
        QApplication::processEvents();
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
