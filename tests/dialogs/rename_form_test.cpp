#include "dialogs/rename_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Shows the dialog with a pre-filled name and presses the key once it is up.
int ShowAndPress(TFormRename& form, Qt::Key key, QString* selected = nullptr)
{
    form.EdText->setText(QStringLiteral("Old name"));
    QTimer::singleShot(0, &form, [&form, key, selected] {
        if (selected != nullptr)
            *selected = form.EdText->selectedText();
        QTest::keyClick(form.EdText, key);
    });
    return form.ShowModal();
}

TEST(RenameForm, EnterAcceptsWithTheWholeNameSelected)
{
    TFormRename form;
    QString selected;
    EXPECT_EQ(ShowAndPress(form, Qt::Key_Return, &selected), kPlRenameOk);
    EXPECT_EQ(selected, QStringLiteral("Old name"));
    EXPECT_EQ(form.EdText->text(), QStringLiteral("Old name"));
}

TEST(RenameForm, EscapeCancels)
{
    TFormRename form;
    EXPECT_EQ(ShowAndPress(form, Qt::Key_Escape), kPlRenameCancel);
}

TEST(RenameForm, BlankNamesAreReturnedAsTyped)
{
    TFormRename form;
    form.EdText->clear();
    QTimer::singleShot(0, &form, [&form] {
        QTest::keyClicks(form.EdText, QStringLiteral("  "));
        QTest::keyClick(form.EdText, Qt::Key_Enter);
    });
    EXPECT_EQ(form.ShowModal(), kPlRenameOk);
    EXPECT_EQ(form.EdText->text(), QStringLiteral("  "));
}

}  // namespace
