// Window and menu handles: keys into a table, never pointers, so that a null, stale or made-up
// handle is answered as Win32 answers it.
#ifndef QARVEL_WIN32_STANDIN_HANDLE_TABLE_H
#define QARVEL_WIN32_STANDIN_HANDLE_TABLE_H

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace win32_standin {

// Windows and menus share one counter, as USER handles do on Win32: a handle of one kind is
// never valid as the other, and no value is handed out twice, so a stale handle stays stale.
inline std::uintptr_t NextUserHandle() {
    static std::atomic<std::uintptr_t> last{0x10000};
    return last.fetch_add(4) + 4;
}

template <typename Handle, typename Object>
class HandleTable {
public:
    // The table under its lock. Objects found stay put while it is held, whatever is added;
    // erasing one invalidates only that one.
    class Access {
    public:
        explicit Access(HandleTable& table) : table_(table), lock_(table.mutex_) {}
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;

        Object* find(Handle handle) const {
            const auto it = table_.objects_.find(Key(handle));
            return it == table_.objects_.end() ? nullptr : &it->second;
        }
        Handle add(Object object) {
            const std::uintptr_t key = NextUserHandle();
            table_.objects_.emplace(key, std::move(object));
            return reinterpret_cast<Handle>(key);
        }
        bool erase(Handle handle) { return table_.objects_.erase(Key(handle)) == 1; }
        // The handles of the objects that match, in the order they were added.
        template <typename Match>
        std::vector<Handle> handles(Match match) const {
            std::vector<Handle> found;
            for (const auto& [key, object] : table_.objects_) {
                if (match(object)) {
                    found.push_back(reinterpret_cast<Handle>(key));
                }
            }
            return found;
        }

    private:
        HandleTable& table_;
        std::lock_guard<std::mutex> lock_;
    };

    Access lock() { return Access(*this); }

private:
    static std::uintptr_t Key(Handle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

    std::mutex mutex_;
    std::map<std::uintptr_t, Object> objects_;
};

}  // namespace win32_standin

#endif  // QARVEL_WIN32_STANDIN_HANDLE_TABLE_H
