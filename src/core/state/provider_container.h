#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace halvex {

class ProviderContainer;

// Base of every state holder (`...Notifier`). A holder keeps its state as one value and
// replaces it through its own setState, which emits stateChanged().
class StateHolder : public QObject {
  Q_OBJECT
 public:
  explicit StateHolder(ProviderContainer& container) : _container(&container) {}
  ~StateHolder() override = default;

  ProviderContainer& container() const { return *_container; }
  bool isDisposed() const { return _disposed; }

 Q_SIGNALS:
  void stateChanged();

 protected:
  // Called once before the holder is deleted: cancel timers, stop servers.
  virtual void onDispose() {}

 private:
  friend class ProviderContainer;
  void dispose() {
    if (_disposed) return;
    _disposed = true;
    onDispose();
  }
  ProviderContainer* _container;
  bool _disposed = false;
};

struct ProviderBase {
  const char* name;
  bool keepAlive;
};

// How to build one holder, and whether it stays once built. Declared as global constants
// named `...Provider`; the container keys holders by the provider's address.
template <class T>
struct Provider : ProviderBase {
  using Factory = std::function<T*(ProviderContainer&)>;
  Factory create;

  Provider(const char* n, bool keep, Factory f = {}) : ProviderBase{n, keep}, create(std::move(f)) {}
};

// Owns every state holder of one application (or one test). A holder is built on first
// read/watch. A holder that is not kept alive is disposed when its last watcher goes; one
// read without any watcher is disposed at the next turn of the event loop unless a watcher
// has come meanwhile. Disposed holders are built anew (re-reading their files) when next used.
class ProviderContainer : public QObject {
  Q_OBJECT
 public:
  ProviderContainer();
  ~ProviderContainer() override;

  template <class T>
  T& read(const Provider<T>& provider) {
    auto& e = ensure(provider);
    if (!provider.keepAlive && e.watchers.empty()) scheduleReleaseCheck(&provider);
    return static_cast<T&>(*e.holder);
  }

  // Keeps the holder alive while `watcher` lives (or until unwatch).
  template <class T>
  T& watch(const Provider<T>& provider, QObject* watcher) {
    auto& e = ensure(provider);
    addWatcher(&provider, e, watcher);
    return static_cast<T&>(*e.holder);
  }

  void unwatch(const ProviderBase& provider, QObject* watcher);

  // The holder if it exists now, without building it.
  template <class T>
  T* peek(const Provider<T>& provider) const {
    auto it = _entries.find(&provider);
    return it == _entries.end() ? nullptr : static_cast<T*>(it->second.holder.get());
  }

  // Tests replace how a holder is built (fakes, short time-outs).
  template <class T>
  void overrideWith(const Provider<T>& provider, typename Provider<T>::Factory factory) {
    _overrides[&provider] = [factory](ProviderContainer& c) -> StateHolder* { return factory(c); };
  }

  // Disposes the holder now, whatever watches it.
  void invalidate(const ProviderBase& provider);

  // Set while the main window is closing.
  bool appClosing() const { return _appClosing; }
  void setAppClosing(bool closing);

 Q_SIGNALS:
  void appClosingChanged(bool closing);

 private:
  struct Entry {
    std::unique_ptr<StateHolder> holder;
    std::vector<QObject*> watchers;
    std::vector<QMetaObject::Connection> connections;
    quint64 serial = 0;
  };

  template <class T>
  Entry& ensure(const Provider<T>& provider) {
    auto it = _entries.find(&provider);
    if (it != _entries.end()) return it->second;
    StateHolder* h = nullptr;
    auto ov = _overrides.find(&provider);
    if (ov != _overrides.end())
      h = ov->second(*this);
    else if (provider.create)
      h = provider.create(*this);
    else
      h = new T(*this);
    return insert(&provider, h);
  }

  Entry& insert(const ProviderBase* provider, StateHolder* holder);
  void addWatcher(const ProviderBase* provider, Entry& e, QObject* watcher);
  void removeWatcher(const ProviderBase* provider, QObject* watcher);
  void scheduleReleaseCheck(const ProviderBase* provider);
  void release(const ProviderBase* provider);

  std::unordered_map<const ProviderBase*, Entry> _entries;
  std::unordered_map<const ProviderBase*, std::function<StateHolder*(ProviderContainer&)>> _overrides;
  std::vector<const ProviderBase*> _creationOrder;
  quint64 _nextSerial = 1;
  bool _appClosing = false;
  bool _destroying = false;
};

}  // namespace halvex
