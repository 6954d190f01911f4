// The rule of every form's OK for its number fields: what a field cannot hold is refused
// with the message, text that is no number at all passes (it leaves the value as it was),
// and only the fields a user can type into count.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>

#include "libraries/number_fields.h"
#include "tests/core/core_test_support.h"

using namespace mirvale_test;

namespace {

class NumberFields : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        length = new QLineEdit(&form);
        group = new QGroupBox(&form);
        number = new QLineEdit(group);
        text = new QLineEdit(&form);
        MarkNumberFields({length}, EPlNumberField::Length);
        MarkNumberFields({number}, EPlNumberField::Number);
    }

    QDialog form;
    QGroupBox* group = nullptr;
    QLineEdit* length = nullptr;
    QLineEdit* number = nullptr;
    QLineEdit* text = nullptr;
};

TEST_F(NumberFields, RefuseWhatTheFieldCannotHoldAndPassTextThatIsNoNumber)
{
    const struct {
        const char* typed;
        bool refusedAsLength;
        bool refusedAsNumber;
    } rows[] = {
        {"1e999", true, true},      {"-1e999", true, true}, {"1e300", true, false}, {"21474837", true, false},
        {"21474836", false, false}, {"12.5", false, false}, {"abc", false, false},  {"12abc", false, false},
        {"1.2.3", false, false},    {"", false, false},     {"nan", false, false},  {"inf", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        for (const auto& [edit, refused] :
             {std::pair{length, row.refusedAsLength}, std::pair{number, row.refusedAsNumber}}) {
            length->clear();
            number->clear();
            helper.boxes.clear();
            edit->setText(QString::fromLatin1(row.typed));
            EXPECT_EQ(AcceptNumberEntries(form), !refused);
            ASSERT_EQ(helper.boxes.size(), refused ? 1u : 0u);
            if (refused) {
                EXPECT_EQ(helper.boxes[0].text, std::string("\"") + row.typed + "\" is not a valid number.");
                EXPECT_EQ(helper.boxes[0].caption, "Error");
                EXPECT_EQ(edit->selectedText(), edit->text()) << "the refused text is selected for the correction";
            }
        }
    }
    // A text field takes any text.
    length->clear();
    number->clear();
    text->setText(QStringLiteral("1e999"));
    EXPECT_TRUE(AcceptNumberEntries(form));
}

TEST_F(NumberFields, OnlyTheFieldsOfferedAndAskedForCount)
{
    length->setText(QStringLiteral("1e999"));
    number->setText(QStringLiteral("-1e999"));
    // The first field the form made is the one named.
    EXPECT_FALSE(AcceptNumberEntries(form));
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "\"1e999\" is not a valid number.");
    // A group's own button checks its fields alone.
    helper.boxes.clear();
    EXPECT_FALSE(AcceptNumberEntries(form, group));
    ASSERT_EQ(helper.boxes.size(), 1u);
    EXPECT_EQ(helper.boxes[0].text, "\"-1e999\" is not a valid number.");
    // A disabled or hidden field is no entry of the user's.
    length->setEnabled(false);
    group->hide();
    helper.boxes.clear();
    EXPECT_TRUE(AcceptNumberEntries(form));
    EXPECT_TRUE(helper.boxes.empty());
}

}  // namespace
