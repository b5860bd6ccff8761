/*
 * Measures what scrolling a list and replacing its items cost, without drawing anything.
 * friendList builds a stage holding one list of integer items, and both scroll benchmarks run the
 * same scrollStep over it, with virtualization on or off, at 200 and 5000 items. The replacement
 * benchmark hands a 200-item list another 200 items in every iteration.
 */
#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/controls/List.h"
#include "engine/controls/ListItemRenderer.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"

namespace {

using namespace engine;

class Row : public ListItemRenderer {
public:
    Row() {
        addChild(Quad::create(200, 30, 0xFFFFFF));
        addChild(Quad::create(14, 14, 0xB0B0B0));
    }
};

// The stage goes out through the parameter, so the caller holds it as long as it works with the
// list.
std::shared_ptr<List> friendList(std::shared_ptr<Stage>& stage, int count, bool virtualized) {
    stage = Stage::create(480, 320);
    auto list = List::create(230, 200);
    list->setVirtualized(virtualized);
    list->setItemRendererFactory([] { return std::make_shared<Row>(); });
    std::vector<std::any> items;
    for (int i = 0; i < count; ++i) {
        items.emplace_back(i);
    }
    list->setItems(std::move(items));
    stage->addChild(list);
    return list;
}

// One scroll step per iteration through a list of `range(0)` friends: what a fling costs a frame.
void scrollStep(benchmark::State& state, bool virtualized) {
    std::shared_ptr<Stage> stage;
    const auto list = friendList(stage, static_cast<int>(state.range(0)), virtualized);
    const auto& scroller = list->scroller();
    const float end = scroller->maxVerticalScrollPosition();
    float position = 0;
    for (auto _ : state) {
        // Wraps to the top before a step would pass the end: with an end of 100 the positions run
        // 7, 14 up to 98, then 0.
        position = position + 7 > end ? 0 : position + 7;
        scroller->setVerticalScrollPosition(position);
        benchmark::DoNotOptimize(list->rendererAt(0));
    }
    state.counters["rows"] = list->rendererCount();
}

void BM_ListScrollVirtualised(benchmark::State& state) {
    scrollStep(state, true);
}
void BM_ListScrollEveryRowBuilt(benchmark::State& state) {
    scrollStep(state, false);
}
BENCHMARK(BM_ListScrollVirtualised)->Arg(200)->Arg(5000);
BENCHMARK(BM_ListScrollEveryRowBuilt)->Arg(200)->Arg(5000);

// Handing a list new items, the rows it has reused.
void BM_ListReplaceItems(benchmark::State& state) {
    std::shared_ptr<Stage> stage;
    const auto list = friendList(stage, 200, false);
    std::vector<std::any> items(200, std::any(1));
    for (auto _ : state) {
        // Passed without std::move, because the same vector serves the next iteration.
        list->setItems(items);
    }
}
BENCHMARK(BM_ListReplaceItems);

}  // namespace
