// Framework: handle tables, the context's error record, the module's
// initialise / terminate cycle, log and trace.
#include "ToolkitTestSupport.h"
#include "framework/ZRDebugOutput.h"
#include "framework/ZRModelLifecycleService.h"
#include "framework/ZRModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Makes destruction visible: the destructor counts up an int owned by the test. That int has to
// outlive the table, which may still destroy objects when it goes out of scope itself.
struct Counted : public virtual ZRObject {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

using CountedTable = ZRReferenceCountableHandleManager<ZRHandle, Counted, 1>;
using ServiceLikeTable = ZRSingletonObjectHandleManager<ZRHandle, Counted, 1>;

} // namespace

// Registering an object again adds a reference to its existing handle. Two registrations therefore
// need two releases, and the object is destroyed by the second. Release returns 0 on success; once
// the count is used up, the handle is as unknown as one never given out, giving -1 and code 9998.
TEST(HandleTables, ReferenceCountsDecideWhenTheObjectGoes)
{
    int deaths = 0;
    CountedTable table;
    auto* object = new Counted(&deaths);
    ZRHandle h = table.Register(object);
    EXPECT_NE(h, 0);
    EXPECT_EQ(table.Register(object), h) << "the same object keeps its handle";
    EXPECT_EQ(table.GetReferences(h), 2);
    EXPECT_EQ(table.Release(h), 0);
    EXPECT_EQ(table.Get(h), object) << "the first release leaves it usable";
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(table.Release(h), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(table.Get(h), nullptr);

    tk::markError();
    EXPECT_EQ(table.Release(h), -1) << "already released to 0";
    EXPECT_EQ(tk::lastError(), 9998);
    tk::markError();
    EXPECT_EQ(table.Release(123456789), -1) << "never registered";
    EXPECT_EQ(tk::lastError(), 9998);
}

// Handles are compared with the objects' addresses and collected in a set, so a repeated value
// would leave fewer than 50 entries.
TEST(HandleTables, HandlesAreCounterValuesNeverAddressesAndNeverShared)
{
    int deaths = 0;
    CountedTable table;
    std::vector<Counted*> objects;
    std::set<ZRHandle> handles;
    for (int i = 0; i < 50; ++i) {
        objects.push_back(new Counted(&deaths));
        ZRHandle h = table.Register(objects.back());
        EXPECT_GT(h, 0);
        EXPECT_NE(static_cast<std::intptr_t>(h), reinterpret_cast<std::intptr_t>(objects.back()));
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 50u);
    // A released object's value does not come straight back for a new one.
    ZRHandle first = table.Register(objects[0]);
    // The object was registered in the loop and again just above, so it takes two releases to
    // destroy it.
    table.Release(first);
    table.Release(first);
    auto* fresh = new Counted(&deaths);
    EXPECT_NE(table.Register(fresh), first);
    // Clear destroys what is still registered: 49 objects from the loop and the fresh one. With
    // the one released earlier that makes 51.
    table.Clear();
    EXPECT_EQ(deaths, 51);
}

// The table under the handle tables against a map, with keys that crowd
// into runs (a few values, handles counted up, addresses) and wrap round the
// end of the table, over many additions and removals in a random order.
TEST(HandleTables, FlatTableKeepsWhatAMapKeeps)
{
    // The seed is fixed, so a failure comes back at the same operation each time.
    std::uint32_t seed = 91;
    const auto random = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest 8 are dropped
        // before the remainder is taken.
        return (seed >> 8) % n;
    };
    // Turns an index into a key. All three kinds give keys from 1 upwards, because 0 cannot be a
    // key. The third takes a remainder below 0x7fffffff and adds 1, which still fits into 32
    // signed bits.
    struct Keys {
        const char* what;
        std::function<std::int32_t(std::uint32_t)> key;
    } kinds[] = {
        {"few values", [](std::uint32_t i) { return std::int32_t(1 + i % 40); }},
        {"counted handles", [](std::uint32_t i) { return std::int32_t(1000 + i); }},
        {"spread values", [](std::uint32_t i) { return std::int32_t(i * 2654435761u % 0x7fffffff) + 1; }},
    };
    for (const Keys& kind : kinds) {
        ZRFlatTable<std::int32_t, int> table;
        std::map<std::int32_t, int> expected;
        for (int op = 0; op < 12000; ++op) {
            // The first 6000 operations draw from 64 indices, so the same keys come and go often;
            // the rest draw from 3000, which lets the table grow.
            const std::int32_t key = kind.key(random(op < 6000 ? 64 : 3000));
            const bool held = expected.count(key) != 0;
            // A key that is present is always erased, so Insert never meets a key the table
            // already holds. About a third of the absent keys are erased too, and for those Erase
            // must return false.
            if (random(3) == 0 || held) {
                ASSERT_EQ(table.Erase(key), held) << kind.what << " op " << op;
                expected.erase(key);
            } else {
                table.Insert(key, op);
                expected[key] = op;
            }
            // The probe is drawn separately from the key just changed, so damage that an operation
            // did to some other entry comes to light.
            const std::int32_t probe = kind.key(random(3000));
            const int* found = table.Find(probe);
            ASSERT_EQ(found != nullptr, expected.count(probe) != 0) << kind.what << " op " << op;
            if (found) {
                ASSERT_EQ(*found, expected[probe]);
            }
            ASSERT_EQ(table.Size(), expected.size());
        }
        std::map<std::int32_t, int> held;
        // Collecting into a map makes the order in which ForEach visits the entries irrelevant.
        table.ForEach([&](std::int32_t k, int v) { held[k] = v; });
        EXPECT_EQ(held, expected) << kind.what;
        EXPECT_EQ(table.Find(0), nullptr) << "0 is never a key";
    }
    // Addresses as keys, as the tables turn objects back into handles.
    std::vector<int> objects(5000);
    ZRFlatTable<const int*, std::int32_t> byObject;
    for (std::size_t i = 0; i < objects.size(); ++i)
        byObject.Insert(&objects[i], std::int32_t(i + 1));
    // Erasing every second address leaves gaps all over the table. The 2500 others must still be
    // found with their own values, which fails if a removal breaks the search path to a later
    // entry.
    for (std::size_t i = 0; i < objects.size(); i += 2)
        ASSERT_TRUE(byObject.Erase(&objects[i]));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::int32_t* h = byObject.Find(&objects[i]);
        ASSERT_EQ(h != nullptr, i % 2 == 1) << i;
        if (h) {
            ASSERT_EQ(*h, std::int32_t(i + 1));
        }
    }
    EXPECT_EQ(byObject.Size(), objects.size() / 2);
}

// This table keeps no count: the object is registered twice, and a single Remove still destroys
// it. An unknown handle gives -1 and code 9998, as in the counting table.
TEST(HandleTables, SingletonTableRemovesAndDestroys)
{
    int deaths = 0;
    ServiceLikeTable table;
    auto* object = new Counted(&deaths);
    ZRHandle h = table.Register(object);
    EXPECT_EQ(table.Register(object), h);
    tk::markError();
    EXPECT_EQ(table.Remove(h + 1000), -1);
    EXPECT_EQ(tk::lastError(), 9998);
    EXPECT_EQ(table.Remove(h), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(table.Get(h), nullptr);
}

// The context keeps one error, and a second SetError replaces the first. After clearing there is
// no record at all, so callers must expect null from GetLastError.
TEST(ErrorRecord, LastErrorOnlyAndClearing)
{
    ZRToolkitContext context;
    EXPECT_EQ(context.HasError(), 0);
    context.SetError(5, "five");
    context.SetError(9, "nine");
    ASSERT_NE(context.GetLastError(), nullptr);
    EXPECT_EQ(context.GetLastError()->code, 9);
    EXPECT_EQ(context.GetLastError()->text, "nine");
    // The size is 8 for a text of four letters, so it is not the length of the text.
    EXPECT_EQ(context.GetLastError()->size, 8);
    context.ClearError();
    EXPECT_EQ(context.GetLastError(), nullptr);
    EXPECT_EQ(context.HasError(), 0);
}

// The message comes first, then the source and the line. Without a message the separating colon
// goes as well, and the text starts with "file:". The builder tests rely on the message standing
// at the very beginning.
TEST(ErrorRecord, TextsNameMessageSourceAndLine)
{
    ZRRecordError(4, "bvg/ZRBvgModelBuilder", 42, "BVGHeader read error");
    EXPECT_EQ(ZRGetModule()->getContext()->GetLastError()->text,
              "BVGHeader read error : file: bvg/ZRBvgModelBuilder [line=42]");
    ZRRecordError(9998, "framework/ZRSingletonObjectHandleManager", 77);
    EXPECT_EQ(ZRGetModule()->getContext()->GetLastError()->text,
              "file: framework/ZRSingletonObjectHandleManager [line=77]");
}

// Walks one module through a wrong terminate (code 2), a first start, a repeated start (code 1), a
// stop and a new start. Both wrong calls return -1 and leave the module's state as it was.
TEST(Module, InitialiseTerminateCycle)
{
    ZRToolkitContext* context = new ZRToolkitContext;
    ZRModule module(context);
    EXPECT_EQ(module.terminate(), -1) << "not initialised";
    EXPECT_EQ(context->GetLastError()->code, 2);
    EXPECT_EQ(module.initialize(), 0);
    EXPECT_EQ(context->GetLastError(), nullptr) << "initialising clears the record";
    EXPECT_EQ(module.initialize(), -1);
    EXPECT_EQ(context->GetLastError()->code, 1);

    // Handle and service are noted before the stop, to be compared with what the module gives out
    // afterwards.
    ZRHandle oldHandle = module.serviceHandle();
    ZRModelLifecycleService* oldService = module.getModelLifecycleService();
    ASSERT_NE(oldService, nullptr);
    EXPECT_EQ(module.terminate(), 0);
    EXPECT_EQ(module.isInitialized(), 0);
    EXPECT_EQ(module.getModelLifecycleService(), oldService) << "the detached registry stays in use";
    EXPECT_EQ(context->GetService(oldHandle), oldService);

    tk::markError();
    // The second start succeeds although an error is recorded on the way: the old service handle
    // is looked up in a registry that never issued it. Code 9998 after a restart is thus expected
    // and does not mean that the start failed.
    EXPECT_EQ(module.initialize(), 0);
    EXPECT_EQ(tk::lastError(), 9998) << "the new registry does not hold the old handle";
    EXPECT_NE(module.getModelLifecycleService(), nullptr);
    EXPECT_NE(module.serviceHandle(), oldHandle);
}

TEST(Module, RemovingTheLifecycleServiceDestroysItsModels)
{
    ZRToolkitContext* context = new ZRToolkitContext;
    ZRModule module(context);
    module.initialize();
    ZRModelLifecycleService* service = module.getModelLifecycleService();
    auto* model = new ZRBvgModel(BVGViewport{10, 10}, BVGViewBox{0, 0, 10, 10});
    // Models() gives a const table, and the cast allows a model built by hand to be registered
    // without loading a file.
    EXPECT_NE(const_cast<ZRModelHandleManager&>(service->Models()).Register(model), 0);
    EXPECT_EQ(context->RemoveService(module.serviceHandle()), 0);
    // Once the service is removed the module returns null for it, unlike after terminate, where
    // the old service can still be reached.
    EXPECT_EQ(module.getModelLifecycleService(), nullptr);
}

// Element handles count references like model handles, but the last release only drops the handle.
// The element itself belongs to its model and stays in the tree.
TEST(Lifecycle, ElementHandlesCountAndDieWithTheirModel)
{
    ZRModelLifecycleService service;
    auto model = tk::build(tk::header().layer(bvg::LayerKind::SelectablePath, "A").endLayer().end().data());
    ASSERT_TRUE(model);
    // The smart pointer has to let go here, because the table destroys the model on its last
    // release and a second owner would destroy it again.
    ZRBvgModel* raw = model.release();
    ZRHandle m = const_cast<ZRModelHandleManager&>(service.Models()).Register(raw);
    IZRElement* layer = raw->GetChildren().at(0);

    ZRHandle e = service.RegisterElement(layer);
    EXPECT_EQ(service.RegisterElement(layer), e);
    EXPECT_EQ(service.RegisterElement(layer), e);
    EXPECT_EQ(service.Elements().GetReferences(e), 3);
    EXPECT_EQ(service.ReleaseElement(e), 0);
    EXPECT_EQ(service.ReleaseElement(e), 0);
    EXPECT_EQ(service.ReleaseElement(e), 0);
    tk::markError();
    EXPECT_EQ(service.ReleaseElement(e), -1);
    EXPECT_EQ(tk::lastError(), 9998);
    EXPECT_EQ(raw->GetChildren().size(), 1u) << "the element belongs to its model";

    // A handle still held when the model goes is forgotten with it.
    e = service.RegisterElement(layer);
    // The model has a single reference, so this destroys it and its layers. The pointer layer is
    // dead from here on, and the checks go through the handle and the table's count only.
    EXPECT_EQ(service.ReleaseModel(m), 0);
    EXPECT_EQ(service.GetElement(e), nullptr);
    EXPECT_EQ(service.Elements().Count(), 0u);
}

namespace {
// The sink is a plain function without state, so the text has to be gathered in a global. The bar
// marks the end of each sink call and shows how the output was divided.
std::string g_trace;
void collect(const char* text) { g_trace += text; g_trace += '|'; }
} // namespace

// Trace adds a newline only if the text does not end in one; an empty text becomes a bare newline.
// Trace2 writes only when its first argument is not 0 and the level is 0 or below, and it sends
// its prefix to the sink in a call of its own, hence "ZR: |x".
TEST(LogAndTrace, TraceAddsOneNewlineAndTrace2Filters)
{
    ZRDebugSink old = ZRSetDebugSink(collect);
    struct Case {
        const char* what;
        void (*call)();
        const char* expected;
    } cases[] = {
        {"no newline", [] { ZR::Trace("abc %d", 1); }, "abc 1\n|"},
        {"own newline", [] { ZR::Trace("abc\n"); }, "abc\n|"},
        {"empty", [] { ZR::Trace(""); }, "\n|"},
        {"trace2 level 0", [] { ZR::Trace2(1, 0, "x"); }, "ZR: |x\n|"},
        {"trace2 level -3", [] { ZR::Trace2(1, -3, "y\n"); }, "ZR: |y\n|"},
        {"trace2 level 1", [] { ZR::Trace2(1, 1, "z"); }, ""},
        {"trace2 disabled", [] { ZR::Trace2(0, 0, "z"); }, ""},
    };
    for (const Case& c : cases) {
        g_trace.clear();
        c.call();
        EXPECT_EQ(g_trace, c.expected) << c.what;
    }
    // Later tests must not write into g_trace, so the former sink is put back. The loop uses only
    // expectations that carry on after a failure, so this line is reached.
    ZRSetDebugSink(old);
}

// The result lives in one shared buffer that the next call overwrites: first reads "two" after the
// second call. Callers have to use or copy a result before formatting again. Longer output is cut
// to 2047 characters.
TEST(LogAndTrace, FormatSharesOneBufferAndDropsOneNewline)
{
    const char* first = ZR::Format("one %d\n", 1);
    EXPECT_STREQ(first, "one 1");
    const char* second = ZR::Format("two");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "two");
    std::string longText(5000, 'x');
    EXPECT_EQ(std::strlen(ZR::Format("%s", longText.c_str())), 2047u);
}

// The fields follow the rules of std::tm: years count from 1900, month 5 is June and weekday 4 is
// Thursday. Milliseconds are written without leading zeros, so 5 ms appears as .5 and cannot be
// read as a decimal fraction.
TEST(LogAndTrace, LogLineLayout)
{
    std::tm t{};
    t.tm_year = 2006 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_wday = 4;
    t.tm_hour = 11;
    t.tm_min = 50;
    t.tm_sec = 31;
    char line[256];
    for (auto [ms, expected] : {std::pair<unsigned, const char*>{5, "Thu Jun 15 11:50:31.5 2006 : abc\n"},
                                {0, "Thu Jun 15 11:50:31.0 2006 : abc\n"},
                                {250, "Thu Jun 15 11:50:31.250 2006 : abc\n"}}) {
        ZRFormatLogLine(line, sizeof line, t, ms, "abc");
        EXPECT_STREQ(line, expected);
    }
    // A day below 10 is padded with a space to two places. The weekday is printed as given and not
    // worked out from the date, so it still says Thu.
    t.tm_mday = 5;
    ZRFormatLogLine(line, sizeof line, t, 7, "m");
    EXPECT_STREQ(line, "Thu Jun  5 11:50:31.7 2006 : m\n");
}

// The log goes to log.txt in the current folder, so the test moves into a temporary one and
// returns at the end. The file is read right after the two calls, which shows that each entry is
// written out at once.
TEST(LogAndTrace, LogAppendsOneLinePerCallToLogTxt)
{
    QTemporaryDir dir;
    std::string old = QDir::currentPath().toStdString();
    ASSERT_EQ(chdir(QFile::encodeName(dir.path()).constData()), 0);
    ZR::Log("first %s\n", "entry");
    ZR::Log("second");
    QFile file(dir.filePath("log.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);   // two lines and the empty rest after the last line end
    // Only the end of each line is compared, because it starts with the current time. The newline
    // passed in the first call does not produce an empty line.
    EXPECT_TRUE(lines[0].endsWith(" : first entry"));
    EXPECT_TRUE(lines[1].endsWith(" : second"));
    EXPECT_TRUE(lines[2].isEmpty());
    ASSERT_EQ(chdir(old.c_str()), 0);
}
