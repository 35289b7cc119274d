#pragma once
// A design page split into bands, with every memo compiled: built once per preparation
// and only read while pages are prepared.

#include "report/MemoText.h"
#include "report/Template.h"

#include <array>
#include <memory>
#include <vector>

namespace report {

struct PlacedObject {
    const TemplateObject* object = nullptr;
    QRect rect; // y relative to the band (absolute for free objects)
    std::vector<CompiledLine> memo;
};

struct BandInfo {
    const TemplateObject* band = nullptr;
    std::vector<PlacedObject> objects;
    const BandInfo* child = nullptr;
    expr::NodePtr condition; // group headers
    std::vector<const expr::Node*> aggregates;

    BandType type() const { return band->band.type; }
    int flags() const { return band->flags; }
    bool has(int flag) const { return (band->flags & flag) != 0; }
    // Empty bands take no space and print nothing.
    bool empty() const { return objects.empty(); }
};

// A data band with its header and footer, the bands that continue it, and the runs of
// the next level that print in full for each of its rows, one after another.
struct DataLevel {
    const BandInfo* header = nullptr;
    const BandInfo* data = nullptr;
    const BandInfo* footer = nullptr;
    std::vector<const BandInfo*> continuation; // following bands of the level without a data set
    std::vector<DataLevel> deeper;
    int depth = 0; // 0 master, 1 detail, 2 sub-detail
};

struct BandPlan {
    const Page* page = nullptr;
    std::vector<std::unique_ptr<BandInfo>> bands;
    std::vector<PlacedObject> freeObjects;
    const BandInfo* title = nullptr;
    const BandInfo* summary = nullptr;
    const BandInfo* pageHeader = nullptr;
    const BandInfo* pageFooter = nullptr;
    const BandInfo* columnHeader = nullptr;
    const BandInfo* columnFooter = nullptr;
    const BandInfo* overlay = nullptr;
    // The master data bands, one after another, each with its details.
    std::vector<DataLevel> masters;
    std::size_t groupedMaster = 0;             // the master run the groups surround
    std::vector<const BandInfo*> groupHeaders; // outermost first
    std::vector<const BandInfo*> groupFooters; // paired with groupHeaders by index
    // Aggregates outside footers, with their object's name: only the form over a whole
    // data set has a value there.
    std::vector<std::pair<const expr::Node*, QString>> wholeSetAggregates;
    bool usesTotalPages = false;
    // What will not print, naming the band.
    QStringList warnings;
};

// A band's data set as written, without the designer's placeholder for none ("[None]",
// or its translation).
QString dataSetName(const TemplateObject& band);

// Places objects on bands (by the top edge, band types in enum order), compiles memo
// text and group conditions. Throws ReportError naming the object for bad text. The plan
// stays as it is while pages are prepared from it.
BandPlan planPage(const Page& page);

} // namespace report
