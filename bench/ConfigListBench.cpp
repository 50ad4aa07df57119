// The configuration list: building it from drawings of 2,000 and 20,000
// symbols (40 products) and of 20,000 symbols that are all different
// products, beside the grouping that searches the list from its first item
// for every symbol; and exporting a 500-row list as CSV and as a workbook.

#include "BitmapCodec.h"
#include "ConfigExport.h"
#include "ConfigList.h"
#include "GraphControl.h"
#include "GraphNode.h"
#include "RectangularNode.h"
#include "iconstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A data folder with a library of one socket and its large picture.
class TBenchData {
public:
    // Writes a 150 x 150 bitmap and an XML library naming it under a temporary folder. The library
    // is made last, once both files it refers to exist.
    TBenchData()
    {
        App = Dir.path() + u'/';
        QDir(App).mkpath(QStringLiteral("iconstore/150"));
        QImage picture(150, 150, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        Write(App + QStringLiteral("iconstore/150/B01.bmp"), BitmapCodec::Encode24(picture));
        Write(App + QStringLiteral("iconstore.xml"),
              QStringLiteral("<iconstore><icon><caption>五孔插座</caption><system>电器线路</system>"
                             "<type>插座</type><largeimage>B01.bmp</largeimage><code>B01</code>"
                             "</icon></iconstore>")
                  .toUtf8());
        Library = std::make_unique<TIconstore>(App + QStringLiteral("iconstore.xml"));
    }
    static void Write(const QString &path, const QByteArray &bytes)
    {
        // A file that fails to open is skipped without any report, so the trouble shows only
        // later, when the library or picture is missing.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // Declared first, so it is destroyed last: the library is released before the folder is
    // removed.
    QTemporaryDir Dir;
    QString App;
    std::unique_ptr<TIconstore> Library;
};

TBenchData &Data()
{
    // Built once, on the first call, and shared by all benchmarks; each benchmark calls it before
    // its timed loop.
    static TBenchData data;
    return data;
}

// symbols sockets with captions from a set of the given size.
void FillSymbols(TGraphControl &graph, int symbols, int products)
{
    TGraphUpdateGuard batch(&graph);
    for (int i = 0; i < symbols; ++i) {
        // 200 symbols per row on a 20-unit grid: for example, i = 201 gives the rectangle (20, 20,
        // 40, 40).
        TGraphNode *node = graph.InsertNode(
            TRect(i % 200 * 20, i / 200 * 20, i % 200 * 20 + 20, i / 200 * 20 + 20),
            &TIconNode::Class);
        node->SetTag(0);
        // With 2,000 symbols and 40 products each caption appears 50 times. When products equals
        // symbols, every caption is distinct.
        node->SetIconCaption(QStringLiteral("五孔插座 %1").arg(i % products));
        node->SetIconLargeImagePath(QStringLiteral("B01.bmp"));
        node->SetText(QStringLiteral("B01"));
    }
    graph.SelectedObjects().Clear();
}

void BM_BuildConfigList(benchmark::State &state)
{
    // The second drawing stays empty and is passed only because BuildConfigList takes two
    // drawings.
    TGraphControl wiring, guard;
    FillSymbols(wiring, int(state.range(0)), int(state.range(1)));
    TConfigList list(Data().Library.get(), Data().App);
    for (auto _ : state)
        list.BuildConfigList(wiring, guard);
    // The row count comes from the last build in the loop.
    state.counters["rows"] = list.Count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same list grouped by searching the rows from the first for every
// symbol: what the hash saves.
void BM_BuildConfigListLinearSearch(benchmark::State &state)
{
    TGraphControl wiring, guard;
    FillSymbols(wiring, int(state.range(0)), int(state.range(1)));
    TConfigList list(Data().Library.get(), Data().App);
    std::vector<TConfigItem> rows;
    for (auto _ : state) {
        // Cleared on every pass so that each pass groups from scratch, like a full rebuild.
        rows.clear();
        for (const TGraphControl *graph : {&wiring, &guard})
            graph->Objects().ForEach([&](const TGraphObject *object) {
                if (!list.IsListedObject(*object))
                    return;
                // Each symbol is compared with every row so far. With 20,000 distinct captions
                // that comes to about 20,000 x 19,999 / 2, roughly 200 million comparisons,
                // against at most 40 per symbol for 40 products.
                for (TConfigItem &row : rows)
                    if (row.Caption == object->IconCaption()) {
                        ++row.Quantity;
                        return;
                    }
                // A new caption starts a row with quantity 1 and no picture.
                rows.push_back({QImage(), object->IconLargeImagePath(), object->IconCaption(), 1,
                                object->Text()});
            });
    }
    state.counters["rows"] = double(rows.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BuildConfigList)
    ->Args({2000, 40})
    ->Args({20000, 40})
    ->Args({20000, 20000})
    ->ArgNames({"symbols", "products"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildConfigListLinearSearch)
    ->Args({2000, 40})
    ->Args({20000, 40})
    ->Args({20000, 20000})
    ->ArgNames({"symbols", "products"})
    ->Unit(benchmark::kMillisecond);

void BM_ExportConfigList(benchmark::State &state, const char *extension)
{
    TGraphControl wiring, guard;
    // 1,000 symbols over 500 captions gives the 500-row list, two of each.
    FillSymbols(wiring, 1000, 500);
    TConfigList list(Data().Library.get(), Data().App);
    list.BuildConfigList(wiring, guard);
    const QString file = Data().App + QStringLiteral("list.") + QLatin1String(extension);
    for (auto _ : state)
        ConfigExport::Write(list.Items(), file);
    state.counters["rows"] = list.Count();
    state.counters["bytes"] = double(QFileInfo(file).size());
}

BENCHMARK_CAPTURE(BM_ExportConfigList, csv, "csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportConfigList, xlsx, "xlsx")->Unit(benchmark::kMillisecond);

} // namespace
