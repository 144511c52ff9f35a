// The exported functions: record layouts, checks, results and error codes.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <cstddef>
#include <cstdlib>

using bvg::LayerKind;

// Records are pinned by byte position, so adding or widening a field shifts the numbers behind it.
// In ZRViewInfo, viewBoxX at 16 leaves 16 bytes before clientWidth at 32, and zoom at 56 takes the
// last four of the 60 bytes.
TEST(ToolkitRecords, SizesAndFieldOrder)
{
    EXPECT_EQ(sizeof(ZRErrorInfo), 8u);
    EXPECT_EQ(sizeof(ZRViewInfo), 60u);
    EXPECT_EQ(offsetof(ZRViewInfo, viewBoxX), 16u);
    EXPECT_EQ(offsetof(ZRViewInfo, clientWidth), 32u);
    EXPECT_EQ(offsetof(ZRViewInfo, visibleX), 40u);
    EXPECT_EQ(offsetof(ZRViewInfo, zoom), 56u);
    EXPECT_EQ(sizeof(ZRModelInfo), 32u);
    EXPECT_EQ(offsetof(ZRModelInfo, viewportWidth), 8u);
    EXPECT_EQ(offsetof(ZRModelInfo, viewBoxHeight), 28u);
    // Records with pointers take the natural 64-bit layout, fields in order.
    EXPECT_LT(offsetof(ZRElementAttributes, kind), offsetof(ZRElementAttributes, display));
    // Only the alignment of the pointer is checked, not its offset, because the padding in front
    // of it depends on the pointer size.
    EXPECT_EQ(offsetof(ZRElementAttributes, display) % alignof(void*), 0u);
    EXPECT_EQ(offsetof(ZRDisplayAttributes, id), 8u);
    // Written with sizeof so that it follows the build's pointer size: on a 64-bit build id fills
    // bytes 8 to 16 and selectable starts at 16, with no gap.
    EXPECT_EQ(offsetof(ZRDisplayAttributes, selectable), 8u + sizeof(char*));
    EXPECT_LT(offsetof(ZRDisplayAttributes, highlighted), offsetof(ZRDisplayAttributes, textColor));
    EXPECT_EQ(offsetof(ZRDisplayAttributes, fillColor) + 8, offsetof(ZRDisplayAttributes, boundsLeft));
    EXPECT_EQ(sizeof(ZRAttributePair), 8u);
    EXPECT_LT(offsetof(ZRSearchCriteria, kind), offsetof(ZRSearchCriteria, area));
    EXPECT_LT(offsetof(ZRViewServiceOptions, highlightFillColor), offsetof(ZRViewServiceOptions, notify));
    EXPECT_LT(offsetof(ZRViewServiceOptions, notify), offsetof(ZRViewServiceOptions, userData));
    EXPECT_EQ(ZR_ORD_LoadBVGFile, 15);
    EXPECT_EQ(ZR_ORD_UpdateView, 23);
}

// Runs in a fresh copy of the program, before any ZRInitialize (as when the
// main program shows an illustration within its first two seconds).
TEST(ToolkitInterface, EveryCallFailsCleanlyBeforeTheFirstInitialise)
{
    // Set before EXPECT_EXIT because the child process inherits the environment as it stands when
    // the child is started.
    setenv("ZR_TEST_NO_INIT", "1", 1);
    // The block runs in a child process, where a failed EXPECT would not be counted by the parent,
    // so the results are gathered in ok and handed back as the exit code. The && chain stops
    // calling at the first wrong result. After ZRInitialize the error record is still empty: the
    // failures before it left nothing behind, and ZRGetErrorInfo returns -1 without touching the
    // zeroed info.
    EXPECT_EXIT(
        {
            bool ok = ZRGetModule() == nullptr;
            ZRErrorInfo info{};
            ok = ok && ZRGetErrorInfo(&info) == -1;
            ok = ok && ZRLoadBVGFile("/nonexistent.bvg") == 0;
            ok = ok && ZRRemoveModelHandle(1) == -1;
            ZRModelInfo model{};
            model.size = sizeof model;
            ok = ok && ZRGetModelInfo(1, &model) == -1;
            ok = ok && ZREqualHandle(3, 3) == 1;
            ZRFreeMemory(nullptr);
            ok = ok && ZRTerminate() == 0;
            ok = ok && ZRGetModule() == nullptr;
            ok = ok && ZRInitialize() == 0;
            ok = ok && ZRGetErrorInfo(&info) == -1 && info.size == 0 && info.code == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Removed again so that the setting does not reach child processes started by later tests.
    unsetenv("ZR_TEST_NO_INIT");
}

// The test expects the library to be initialised already when it starts, which is why the first
// ZRInitialize fails with code 1. It ends with a successful ZRInitialize, so the tests that run
// after it in this process find the same state.
TEST(ToolkitInterface, InitialiseTwiceAndTerminate)
{
    EXPECT_EQ(ZRInitialize(), -1);
    EXPECT_EQ(tk::lastError(), 1);

    tk::TempFile file(tk::header().layer(LayerKind::SelectablePath, "A").endLayer().end().data());
    ZRModelHandle model = ZRLoadBVGFile(file.local().c_str());
    ASSERT_NE(model, 0);
    EXPECT_EQ(ZRTerminate(), 0);
    // A second ZRTerminate in a row also returns 0; only a second ZRInitialize is an error.
    EXPECT_EQ(ZRTerminate(), 0);
    ZRModelInfo info{};
    info.size = sizeof info;
    info.flags = ZR_MODELINFO_VIEWPORT;
    EXPECT_EQ(ZRGetModelInfo(model, &info), 0) << "models live on after ZRTerminate";
    ZRModelHandle another = ZRLoadBVGFile(file.local().c_str());
    EXPECT_NE(another, 0) << "and loading still works";
    EXPECT_EQ(ZRRemoveModelHandle(another), 0);
    EXPECT_EQ(ZRRemoveModelHandle(model), 0);
    // This call succeeds although an error code is recorded during it, so the return value and the
    // record have to be read separately.
    EXPECT_EQ(ZRInitialize(), 0);
    // The fresh registry does not hold the old lifecycle service's handle.
    EXPECT_EQ(tk::lastError(), 9998);
}

TEST(ToolkitInterface, ErrorInfoKeepsTheLastFailure)
{
    ZRModelHandle h = ZRLoadBVGFile("/nonexistent/figure.bvg");
    EXPECT_EQ(h, 0);
    ZRErrorInfo info{};
    // Here the callee fills in size: info starts zeroed and comes back with 8. ZRGetModelInfo
    // works the other way round and needs size set by the caller.
    EXPECT_EQ(ZRGetErrorInfo(&info), 0);
    EXPECT_EQ(info.size, 8);
    EXPECT_EQ(info.code, 3);
    tk::TempFile file(tk::header().end().data());
    ZRModelHandle ok = ZRLoadBVGFile(file.local().c_str());
    EXPECT_NE(ok, 0);
    EXPECT_EQ(tk::lastError(), 3) << "a successful call never clears the record";
    EXPECT_EQ(ZRGetErrorInfo(nullptr), -1);
    ZRRemoveModelHandle(ok);
}

TEST(ToolkitInterface, LoadAndRemoveModels)
{
    QByteArray png = bvg::encodePng(QImage(4, 4, QImage::Format_RGB32));
    tk::TempFile file(tk::header(200, 100)
                          .layer(LayerKind::SelectableText, "90101-12345")
                          .text()
                          .textAt(QString::fromUtf8("ボルト"), 10, 10)
                          .endData()
                          .endLayer()
                          .image(0, 0, 4, 4, png)
                          .end()
                          .data());
    ZRModelHandle a = ZRLoadBVGFile(file.local().c_str());
    ZRModelHandle b = ZRLoadBVGFile(file.local().c_str());
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b) << "every load makes a new model";
    EXPECT_EQ(ZREqualHandle(a, a), 1);
    EXPECT_EQ(ZREqualHandle(a, b), 0);
    ZRBvgModel* model = ZRGetBvgModel(a);
    ASSERT_NE(model, nullptr);
    // The two children are the text layer and the image, which was written after endLayer and so
    // belongs to the model itself.
    ASSERT_EQ(model->GetChildren().size(), 2u);
    EXPECT_EQ(tk::layerAt(model, 0)->GetId(), "90101-12345");

    EXPECT_EQ(ZRRemoveModelHandle(a), 0);
    tk::markError();
    // Once removed, a handle is refused by a second removal and by the lookup alike, while b,
    // loaded from the same file, keeps working until its own removal.
    EXPECT_EQ(ZRRemoveModelHandle(a), -1);
    EXPECT_EQ(tk::lastError(), 9998);
    EXPECT_EQ(ZRGetBvgModel(a), nullptr);
    EXPECT_EQ(ZRRemoveModelHandle(b), 0);
}

TEST(ToolkitInterface, FailingLoadsRecordTheirOwnCode)
{
    // Input that ends too early inside a record gives 4, while a file whose records are whole but
    // which lacks the closing one gives 9998. The style case claims 1 << 30 = 1,073,741,824 bytes,
    // so the length has to be compared with what is left in the file.
    struct Case {
        const char* what;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"empty file", QByteArray(), 4},
        {"cut inside a text run", tk::header().layer(LayerKind::Normal, "A").text().u8(102).u8(1).f32(0).data(), 4},
        {"style length past the end", tk::header().layer(LayerKind::Normal, "A").u8(100).i32(1 << 30).data(), 4},
        {"no terminator", tk::header().data(), 9998},
    };
    for (const Case& c : cases) {
        tk::TempFile file(c.bytes);
        tk::markError();
        EXPECT_EQ(ZRLoadBVGFile(file.local().c_str()), 0) << c.what;
        EXPECT_EQ(tk::lastError(), c.code) << c.what;
    }
    // A null path gives the same code, 3, as the path of a file that does not exist.
    tk::markError();
    EXPECT_EQ(ZRLoadBVGFile(nullptr), 0);
    EXPECT_EQ(tk::lastError(), 3);
}

TEST(ToolkitInterface, ModelInfo)
{
    // The view box is square but the viewport is 2:1, so the width of 100 is kept and the height
    // becomes 100 * 100 / 200 = 50. That lets the checks below tell the effective box from the
    // stored one.
    tk::TempFile file(bvg::Writer().header(200, 100, 0, 0, 100, 100).end().data());
    ZRModelHandle h = ZRLoadBVGFile(file.local().c_str());
    ASSERT_NE(h, 0);

    ZRModelInfo info{};
    info.size = sizeof info;
    // The flags choose which groups of fields are filled in, and size must be set before the call
    // as well.
    info.flags = ZR_MODELINFO_VIEWBOX | ZR_MODELINFO_VIEWPORT;
    ASSERT_EQ(ZRGetModelInfo(h, &info), 0);
    EXPECT_FLOAT_EQ(info.viewportWidth, 200);
    EXPECT_FLOAT_EQ(info.viewportHeight, 100);
    EXPECT_FLOAT_EQ(info.viewBoxWidth, 100);
    EXPECT_FLOAT_EQ(info.viewBoxHeight, 50) << "the effective view box";
    EXPECT_EQ(info.size, int(sizeof info));

    ZRModelInfo onlyPort{};
    onlyPort.size = sizeof onlyPort;
    onlyPort.flags = ZR_MODELINFO_VIEWPORT;
    // A value no real box would have, so that a write to the field would show.
    onlyPort.viewBoxWidth = -1;
    ASSERT_EQ(ZRGetModelInfo(h, &onlyPort), 0);
    EXPECT_FLOAT_EQ(onlyPort.viewBoxWidth, -1) << "a clear group bit leaves its fields";

    // One byte short is already refused. A wrong size, a null record, an unknown handle and a
    // removed handle all give code 11, whereas ZRRemoveModelHandle reports a removed handle as
    // 9998.
    ZRModelInfo bad = info;
    bad.size = sizeof bad - 1;
    tk::markError();
    EXPECT_EQ(ZRGetModelInfo(h, &bad), -1);
    EXPECT_EQ(tk::lastError(), 11);
    tk::markError();
    EXPECT_EQ(ZRGetModelInfo(h, nullptr), -1);
    EXPECT_EQ(tk::lastError(), 11);
    tk::markError();
    EXPECT_EQ(ZRGetModelInfo(h + 7777, &info), -1);
    EXPECT_EQ(tk::lastError(), 11);
    ZRRemoveModelHandle(h);
    tk::markError();
    EXPECT_EQ(ZRGetModelInfo(h, &info), -1);
    EXPECT_EQ(tk::lastError(), 11);
    ZRFreeMemory(nullptr);
}

TEST(BvgDump, PrintsTheTreeOrTheErrorCode)
{
    // The view box is all zeros, so the effective box falls back to the viewport of 400 x 300. S1A
    // is written after S1 has ended, yet it is printed indented beneath S1 because S1 lists it.
    tk::TempFile good(bvg::Writer()
                          .header(400, 300, 0, 0, 0, 0, 1.5f, "KDRAW")
                          .layer(LayerKind::SelectablePath, "S1", {"S1A"})
                          .path()
                          .pathData('M', {1, 2})
                          .endData()
                          .endLayer()
                          .layer(LayerKind::ChildSelectablePath, "S1A")
                          .text()
                          .textAt(QString::fromUtf8("前輪"), 5, 5)
                          .endData()
                          .endLayer()
                          .end()
                          .data());
    // KALDOR_PROGRAM_DIR has to be a string literal, since the preprocessor joins it with the
    // program name.
    const QString program = QStringLiteral(KALDOR_PROGRAM_DIR "/bvgdump");
    QProcess run;
    run.start(program, {good.path()});
    // False on a timeout of ten seconds or when the program could not be started. The ASSERT
    // leaves the test there, before an exit code without meaning is read.
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(out.contains("tool name      KDRAW")) << out.toStdString();
    EXPECT_TRUE(out.contains("effective view box 0 0 400 x 300")) << out.toStdString();
    EXPECT_TRUE(out.contains("  layer 3 (selectable path) \"S1\" lists \"S1A\"")) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("    layer 5 (child, selectable path) \"S1A\"\n      text\n        run at 5 5 \"前輪\"")))
        << out.toStdString();

    // The stray byte after the header makes the load fail. The program then exits with 1 and
    // prints the code on standard output, where the dump would have gone, so callers must look at
    // the exit code to tell the two apart.
    tk::TempFile bad(tk::header().u8(7).data());
    QProcess fail;
    fail.start(program, {bad.path()});
    ASSERT_TRUE(fail.waitForFinished(10000));
    EXPECT_EQ(fail.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(fail.readAllStandardOutput()).trimmed(), "error 9998");
}
