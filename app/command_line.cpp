#include "app/command_line.h"

#include <QCommandLineParser>

namespace quorel {

QString commandLineFile(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("NC program to open"));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options the program does not know are no reason to refuse the start.
    parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    return files.isEmpty() ? QString() : files.front();
}

bool isValidFileNameLength(const QString& name)
{
    return !name.isEmpty() && name.size() <= kMaxFileNameLength;
}

}  // namespace quorel
