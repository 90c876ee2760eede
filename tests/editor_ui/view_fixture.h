#pragma once

// A shown editor view on a program file; keys and clicks go to it as a user's would, and
// message boxes are recorded instead of shown.

#include "editor/model/program_file.h"
#include "editor/view/gbk_text_metrics.h"
#include "editor/dialogs/log_font_mapping.h"
#include "editor/view/quorel_view.h"

#include "test_editor_host.h"

#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class ViewFixture : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    void open(std::string_view bytes)
    {
        host.settings.textFont.height = -16;
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(600, 400);
        view.show();
        view.OnInitialUpdate();
        host.pendingPath = QString::fromStdString(folder.write("p.nc", bytes).string());
        ASSERT_TRUE(view.LoadFile());
        QApplication::processEvents();
    }
    Lines lines() const
    {
        Lines all;
        view.GetLines().ForEachLine([&](std::string_view line) { all.emplace_back(line); });
        return all;
    }
    // The bytes a save of the program writes.
    std::string saved()
    {
        EXPECT_FALSE(editor::SaveProgramFile(folder / "saved.nc", view.GetLines()));
        return folder.read("saved.nc");
    }
    // A click on the text: before byte column + 1 of the line.
    void clickAt(int line, int column)
    {
        const std::string_view text = view.GetLines().Line(line);
        const int x = view.GutterWidth() +
                      editor::GbkTextMetrics(fontOfView()).Width(text.substr(0, static_cast<std::size_t>(column + 1)), true);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(x, line * view.LineHeight() + view.LineHeight() / 2));
    }
    QFont fontOfView() const { return editor::toQFont(host.settings.textFont); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(&view, k, mods);
        }
    }

    testsupport::TempDir folder;
    TestEditorHost host;
    editor::CQuorelView view{host};
    QStringList messages;
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        return int(QMessageBox::Ok);
    }};
};
