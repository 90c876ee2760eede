// Dialogs with their own OK button ignore Enter; the button itself accepts.

#include "controls/widgets/own_ok_button.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Builds a dialog holding an edit, the OK button and a second button, and hands the OK button to
// UseOwnOkButton. It then presses Return and keypad Enter with focus on each of the three widgets
// in turn. The dialog must stay visible and finished must not fire. Only a mouse click on the OK
// button ends it, with Accepted.
TEST(OwnOkButtonTest, EnterIsSwallowedAndTheButtonAccepts)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    auto* other = new QPushButton(QStringLiteral("应用"), &dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    layout->addWidget(other);
    controls::UseOwnOkButton(dialog, *ok);
    dialog.show();
    // -1 marks that finished never fired, because QDialog's results are 0 and 1.
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&result](int r) { result = r; });

    for (QWidget* focus : {static_cast<QWidget*>(edit), static_cast<QWidget*>(ok), static_cast<QWidget*>(other)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(result, -1);

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(result, QDialog::Accepted);
}

}  // namespace
