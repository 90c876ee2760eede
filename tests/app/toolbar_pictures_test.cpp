// Every toolbar button has a picture of its own that draws, and the pictures are
// pictures: no written sign in a box.

#include "app/toolbar_table.h"
#include "docview/command_ids.h"
#include "support/source_folder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ToolbarPictures, EveryButtonHasADrawingWithoutAWrittenSign)
{
    // The speed sliders and the layer box are widgets on the bars, not pictures.
    const std::set<int> widgets = {cmd::SimulationSpeed, cmd::DisplayLayer, cmd::CuttingSpeed};
    std::set<int> ids;
    for (const quorel::ToolbarDefinition& bar : quorel::toolbarTable()) {
        for (const int id : bar.buttons) {
            if (id != 0 && widgets.count(id) == 0) {
                ids.insert(id);
            }
        }
    }
    ASSERT_EQ(ids.size(), 85u);
    const QRegularExpression cjkText(QStringLiteral("<text[^>]*>[^<]*[\\x{3000}-\\x{9fff}][^<]*</text>"));
    std::set<QByteArray> drawings;
    for (const int id : ids) {
        const QString path = QString::fromStdString((testsupport::sourceFolder() / "Resource/toolbar").string()) + QStringLiteral("/%1.svg").arg(id);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << id;
        const QByteArray svg = file.readAll();
        EXPECT_TRUE(QSvgRenderer(svg).isValid()) << id;
        EXPECT_FALSE(QString::fromUtf8(svg).contains(cjkText)) << id;
        drawings.insert(svg);
    }
    // A few buttons do the same thing in two views (tool, part import, part operations).
    EXPECT_GE(drawings.size(), ids.size() - 4);
}

}  // namespace
