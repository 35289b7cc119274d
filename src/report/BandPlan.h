#pragma once
// A design page split into bands, with every memo compiled: built once per preparation.

#include "MemoText.h"
#include "Template.h"

#include <array>
#include <memory>
#include <vector>

namespace report {

struct PlacedView {
    const View* view = nullptr;
    QRect rect; // y relative to the band (absolute for free objects)
    std::vector<CompiledLine> memo;
    mutable QString lastText; // for hide-duplicates
};

struct BandInfo {
    const View* band = nullptr;
    std::vector<PlacedView> objects;
    BandInfo* child = nullptr;
    expr::NodePtr condition; // group headers
    std::vector<const expr::Node*> aggregates;

    BandType type() const { return band->band.type; }
    int flags() const { return band->flags; }
    bool has(int flag) const { return (band->flags & flag) != 0; }
    /// Empty bands take no space and print nothing.
    bool empty() const { return objects.empty(); }
};

/// A data band with its header and footer.
struct DataLevel {
    BandInfo* header = nullptr;
    BandInfo* data = nullptr;
    BandInfo* footer = nullptr;
};

struct BandPlan {
    const Page* page = nullptr;
    std::vector<std::unique_ptr<BandInfo>> bands;
    std::vector<PlacedView> freeObjects;
    BandInfo* title = nullptr;
    BandInfo* summary = nullptr;
    BandInfo* pageHeader = nullptr;
    BandInfo* pageFooter = nullptr;
    BandInfo* columnHeader = nullptr;
    BandInfo* columnFooter = nullptr;
    BandInfo* overlay = nullptr;
    /// Master, detail and sub-detail; a level runs in full for each row of the one above.
    /// The levels in use end at the first one without a data band.
    std::array<DataLevel, 3> levels;
    std::vector<BandInfo*> groupHeaders; // outermost first
    std::vector<BandInfo*> groupFooters; // paired with groupHeaders by index
    bool usesTotalPages = false;
};

/// Places objects on bands (by the top edge, band types in enum order), compiles memo
/// text and group conditions. Throws ReportError naming the object for bad text, and for
/// an aggregate outside a footer or summary.
BandPlan planPage(const Page& page, QStringList& warnings);

} // namespace report
