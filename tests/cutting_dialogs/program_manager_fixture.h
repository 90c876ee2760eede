#pragma once

// The program manager as a test opens it: settings in a fresh folder, the program folder's
// icons, the built-in dialect, a cutting tool, and programs of the given list that own their
// records as the cutting view's do.

#include "cutting/dialogs/program_manager_dlg.h"

#include "controls/widgets/report_lists.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/source_folder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace programmanagertest {

// A program the built-in dialect cuts: three moves.
inline constexpr std::string_view kThreeMoves = "G0 X0 Y0 Z5\r\nG1 X10 Y0 Z0 F500\r\nG1 X10 Y10\r\nG1 X0 Y10\r\n";

inline tools::ToolRecord cuttingTool(std::string name = "D10")
{
    tools::ToolRecord tool;
    tool.name = std::move(name);
    tool.number = "1";
    tool.kind = 0;
    tool.toolDims = {"10", "0", "0", "50"};
    return tool;
}

// An entry of the view's list: one move of its own, owned as the view owns it.
inline zmap::ProgramEntry givenEntry(std::string path, unsigned lineCount, std::string toolName = "D10")
{
    auto records = std::make_shared<nc::PathResults>();
    records->items.Reserve(1);
    records->items.push_back(nc::PathItem{});
    records->lines.Reserve(1);
    records->lines.push_back(nc::PathLine{});
    zmap::ProgramEntry entry;
    entry.m_Records = records->View();
    entry.m_RecordsOwner = std::move(records);
    entry.m_LineCount = lineCount;
    entry.m_Tool = cuttingTool(std::move(toolName));
    entry.m_Path = std::move(path);
    return entry;
}

class ProgramManagerFixture : public testing::Test {
protected:
    ProgramManagerFixture()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((folder / "settings").string()));
        QCoreApplication::setOrganizationName(QStringLiteral("Quorel test"));
        QCoreApplication::setApplicationName(QStringLiteral("Quorel"));
    }
    ~ProgramManagerFixture() override
    {
        dialog.reset();
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QString());
    }

    cutting::dialogs::ProgramManagerSetup setup(bool hasCut = false) const
    {
        cutting::dialogs::ProgramManagerSetup s;
        s.tool = cuttingTool();
        s.hasCut = hasCut;
        s.run.settings.checkGrammar = true;
        s.toolServices.appFolder = [] { return testsupport::sourceFolder(); };
        s.toolServices.isMetric = [] { return true; };
        return s;
    }

    cutting::dialogs::CProgramManagerDlg& open(std::vector<zmap::ProgramEntry> entries, bool hasCut = false)
    {
        dialog = std::make_unique<cutting::dialogs::CProgramManagerDlg>(std::move(entries), setup(hasCut));
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), testsupport::kHangBoundMs));
        return *dialog;
    }

    QString file(std::string_view name, std::string_view bytes) const
    {
        return QString::fromStdString(folder.write(name, bytes).string());
    }

    // Starts the add and lets the UI thread run until it has ended.
    void addAndWait(const QString& path)
    {
        dialog->AddProgramFile(path);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->IsAdding(); }, testsupport::kHangBound.count()));
    }

    controls::CDragCheckListCtrl& list() const { return *dialog->List(); }
    int rows() const { return list().topLevelItemCount(); }
    QString cell(int row, int column) const { return list().topLevelItem(row)->text(column); }
    // Row paths, one letter each where the test names its files so.
    std::string rowPaths() const
    {
        std::string order;
        for (int row = 0; row < rows(); ++row) {
            order += QFileInfo(cell(row, 0)).fileName().toStdString() + ";";
        }
        return order;
    }
    // A press and release on a row, as a click selects it.
    void clickRow(int row) const
    {
        const QPoint at = list().visualRect(list().model()->index(row, 0)).center();
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at);
    }

    testsupport::TempDir folder;
    std::unique_ptr<cutting::dialogs::CProgramManagerDlg> dialog;
};

}  // namespace programmanagertest
