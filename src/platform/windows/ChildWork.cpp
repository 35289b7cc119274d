#include "platform/ChildWork.h"

#include "platform/Errors.h"

namespace platform {

// Windows has no fork; nothing built for it uses this (it reads no PDFs).
bool childWorkAvailable() {
    return false;
}

ChildWork::ChildWork(const std::function<void(const Write&)>& /*work*/) {
    throw ProcessError("Pomoćni proces nije dostupan na ovom sistemu.");
}

ChildWork::~ChildWork() {
    end();
}

void ChildWork::end() noexcept {}

ChildWork::Read ChildWork::read(void* /*data*/, std::size_t /*size*/,
                                std::chrono::milliseconds /*limit*/,
                                const std::function<void()>& /*checkpoint*/) {
    return Read::Ended;
}

} // namespace platform
