// The demonstration illustrations load, and their selectable layers carry
// the element keys of the callouts.
#include "BvgDemo.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <set>

// Writes the figures into a temporary folder and loads them through the public handle calls, so
// writer, loader and handle table are tested together.
TEST(BvgDemo, IllustrationsLoadWithTheirKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(bvg::writeDemoIllustrations(dir.path()));
    for (const bvg::DemoFigure& figure : bvg::demoFigures()) {
        const std::string path = QFile::encodeName(QDir(dir.path()).filePath(figure.fileName)).toStdString();
        ZRModelHandle h = ZRLoadBVGFile(path.c_str());
        ASSERT_NE(h, 0) << figure.fileName.toStdString() << " error " << tk::lastError();
        // Only direct children of the model in these two classes are collected; other children,
        // such as images, are passed over. If the callout keys are distinct, finding every key and
        // having equal sizes means the two sets are the same.
        std::set<std::string> selectable;
        for (IZRElement* child : ZRGetBvgModel(h)->GetChildren()) {
            auto* layer = dynamic_cast<ZRBvgLayer*>(child);
            if (layer && (layer->GetClassId() == ZRBvgLayerWithSelectableText::ClassId() ||
                          layer->GetClassId() == ZRBvgLayerWithSelectablePath::ClassId()))
                selectable.insert(layer->GetId());
        }
        for (const bvg::DemoCallout& c : figure.callouts)
            EXPECT_TRUE(selectable.count(c.key.toStdString())) << figure.fileName.toStdString() << " " << c.key.data();
        EXPECT_EQ(selectable.size(), std::size_t(figure.callouts.size()));
        ZRRemoveModelHandle(h);
    }
    const QList<bvg::DemoSection> sections = bvg::demoSections();
    for (const QString& name : QDir(dir.path()).entryList({"SEC*.bvg"})) {
        const std::string path = QFile::encodeName(QDir(dir.path()).filePath(name)).toStdString();
        ZRModelHandle h = ZRLoadBVGFile(path.c_str());
        EXPECT_NE(h, 0) << name.toStdString();
        ZRRemoveModelHandle(h);
    }
    // There is one SEC file more than there are sections. The count also keeps the loop above from
    // passing when it found no files.
    EXPECT_EQ(QDir(dir.path()).entryList({"SEC*.bvg"}).size(), sections.size() + 1);
}
