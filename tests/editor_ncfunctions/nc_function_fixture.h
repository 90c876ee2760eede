#pragma once

// A shown editor view with the NC function commands, the factory controller, and
// Quorel.ini, Editor.ini and Simulator.ini in a temporary folder; dialogs are answered as
// a user would answer them.

#include "tests/editor_ui/view_fixture.h"

#include "editor/ncfunctions/nc_function_commands.h"

#include "docview/command_ids.h"
#include "nc/ctl_format.h"
#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"
#include "settings/simulator_settings.h"
#include "support/modal_answer.h"

#include <functional>
#include <memory>

class NcFunctionFixture : public ViewFixture {
protected:
    // Three integer and three decimal digits, no padding, no sign.
    static constexpr std::string_view kPlainFormat =
        "[Setting]\r\nIntegerBits=2\r\nDecimalBits=2\r\nLeadZero=0\r\nTrailZero=0\r\nSign=0\r\n";

    NcFunctionFixture()
    {
        folder.write("Quorel.ini", kPlainFormat);
        folder.write("Editor.ini", "[Setting]\r\nbPrompt=1\r\n");
        host.configFolder = folder.path();
        host.settings.promptBeforeIrreversible = true;
        m_interpreter = std::make_unique<nc::CNcInterpreter>(
            folder.write("Factory.ctl", nc::JoinSections(nc::FactoryControllerSections())));
        // As the program does: the commands join the view when it is made, before its
        // first update.
        editor::ncfunctions::NcFunctionServices services;
        services.interpreter = [this] { return static_cast<const nc::CNcInterpreter*>(m_interpreter.get()); };
        services.decimalComma = [this] {
            return settings::loadSimulatorSettings(folder.path(), true).decimalComma;
        };
        services.configFolder = folder.path();
        services.saveDocument = [this] { ++saves; };
        editor::ncfunctions::addNcFunctionCommands(view.ViewCommands(), view, std::move(services));
    }

    // The view's first update starts the program afresh, history included, so the tables
    // below may open several programs in one view.
    void openProgram(std::string_view bytes) { open(bytes); }

    // A program of count lines, each the same line.
    static std::string repeated(std::string_view line, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text.append(line);
            text.append("\r\n");
        }
        return text;
    }

    bool enabled(int id)
    {
        const quorel::CommandHandler* handler = view.ViewCommands().find(id);
        return handler != nullptr && (!handler->enabled || handler->enabled());
    }
    void run(int id)
    {
        const quorel::CommandHandler* handler = view.ViewCommands().find(id);
        ASSERT_NE(handler, nullptr) << id;
        handler->run();
        QApplication::processEvents();
    }
    // Answers the next dialog of that type, then runs the command.
    template <class Dialog, class Answer>
    void runAnswering(int id, Answer answer)
    {
        testsupport::answerNextModal<Dialog>(std::move(answer));
        run(id);
    }

    // The command run with its dialog answered, to be called later.
    template <class Dialog>
    std::function<void()> answering(int id, std::function<void(Dialog&)> answer)
    {
        return [this, id, answer] { runAnswering<Dialog>(id, answer); };
    }

    std::string joined() const
    {
        std::string text;
        for (const std::string& line : lines()) {
            text += line;
            text += '\n';
        }
        return text;
    }
    std::size_t records() const { return view.Editor().UndoHistory().size(); }

    int saves = 0;

private:
    std::unique_ptr<nc::CNcInterpreter> m_interpreter;
};
