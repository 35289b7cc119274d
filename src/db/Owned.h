#pragma once
// Owners for the client library's interfaces. Reference-counted interfaces (statements,
// metadata, blobs, transactions, attachments) end with release(); plain objects of the
// library (status vectors, parameter-block builders) end with dispose(). Holding each in
// one of these from the moment the library hands it over frees it on every path,
// exceptions included.

#include <memory>

namespace db::detail {

struct ReleaseInterface {
    template <typename T> void operator()(T* p) const noexcept { p->release(); }
};

struct DisposeObject {
    template <typename T> void operator()(T* p) const noexcept { p->dispose(); }
};

template <typename T> using Released = std::unique_ptr<T, ReleaseInterface>;
template <typename T> using Disposed = std::unique_ptr<T, DisposeObject>;

// Ends an interface whose ending call (close, commit, free, detach) also releases it when
// it succeeds; when that call fails, only our reference is dropped. Either way `p` is
// empty afterwards. Returns whether the call succeeded; the status keeps the failure
// (Status::raiseIfFailed throws it).
template <typename T, typename Status, typename End>
bool endOrRelease(Released<T>& p, Status& st, End end) {
    if (!p)
        return true;
    end(p.get(), st.quiet());
    if (st.failed()) {
        p.reset();
        return false;
    }
    (void)p.release(); // the library has freed it
    return true;
}

} // namespace db::detail
