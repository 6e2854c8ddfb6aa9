/*
 * Manages how long holders live. A built holder is entered in the map and in the creation order,
 * and its watchers are recorded in its entry. Entries leave the map only through release(),
 * whether the last watcher went, a delayed check found none, the holder was invalidated or the
 * container is being destroyed.
 */
#include "core/state/provider_container.h"

#include <QTimer>

#include <algorithm>

namespace halvex {

ProviderContainer::ProviderContainer() = default;

ProviderContainer::~ProviderContainer() {
  // Keeps removeWatcher from releasing holders on its own when a dying holder was itself a
  // watcher; the loop below alone sets the order.
  _destroying = true;
  // Newest first: a holder may still use the ones it was built from while it shuts down.
  while (!_creationOrder.empty()) {
    const ProviderBase* p = _creationOrder.back();
    release(p);
  }
}

ProviderContainer::Entry& ProviderContainer::insert(const ProviderBase* provider, StateHolder* holder) {
  auto [it, inserted] = _entries.emplace(provider, Entry{});
  // A holder's constructor may itself have built this provider through a cycle; keep the first.
  if (!inserted) {
    delete holder;
    return it->second;
  }
  it->second.holder.reset(holder);
  it->second.serial = _nextSerial++;
  _creationOrder.push_back(provider);
  return it->second;
}

void ProviderContainer::addWatcher(const ProviderBase* provider, Entry& e, QObject* watcher) {
  if (!watcher || std::find(e.watchers.begin(), e.watchers.end(), watcher) != e.watchers.end()) return;
  e.watchers.push_back(watcher);
  // Connections and watchers grow and shrink together, so a watcher's index also finds its
  // connection.
  e.connections.push_back(connect(watcher, &QObject::destroyed, this,
                                  [this, provider, watcher] { removeWatcher(provider, watcher); }));
}

void ProviderContainer::unwatch(const ProviderBase& provider, QObject* watcher) {
  removeWatcher(&provider, watcher);
}

void ProviderContainer::removeWatcher(const ProviderBase* provider, QObject* watcher) {
  auto it = _entries.find(provider);
  if (it == _entries.end()) return;
  Entry& e = it->second;
  auto w = std::find(e.watchers.begin(), e.watchers.end(), watcher);
  if (w == e.watchers.end()) return;
  auto idx = w - e.watchers.begin();
  disconnect(e.connections[idx]);
  e.watchers.erase(w);
  e.connections.erase(e.connections.begin() + idx);
  if (e.watchers.empty() && !provider->keepAlive && !_destroying) release(provider);
}

void ProviderContainer::scheduleReleaseCheck(const ProviderBase* provider) {
  // The serial tells a rebuilt holder from the one that was read: a check queued for serial 5
  // leaves serial 6 alone.
  const quint64 serial = _entries[provider].serial;
  QTimer::singleShot(0, this, [this, provider, serial] {
    auto it = _entries.find(provider);
    if (it == _entries.end() || it->second.serial != serial) return;
    if (it->second.watchers.empty()) release(provider);
  });
}

void ProviderContainer::invalidate(const ProviderBase& provider) { release(&provider); }

void ProviderContainer::release(const ProviderBase* provider) {
  auto it = _entries.find(provider);
  if (it == _entries.end()) {
    // Needed even without an entry, since the destructor loops until this list is empty.
    _creationOrder.erase(std::remove(_creationOrder.begin(), _creationOrder.end(), provider),
                         _creationOrder.end());
    return;
  }
  // Take the entry out first, so that whatever the holder does while it shuts down sees it gone.
  Entry e = std::move(it->second);
  _entries.erase(it);
  _creationOrder.erase(std::remove(_creationOrder.begin(), _creationOrder.end(), provider),
                       _creationOrder.end());
  for (auto& c : e.connections) disconnect(c);
  // Runs onDispose() while the holder is still whole; from the base destructor the call would no
  // longer reach the derived class.
  e.holder->dispose();
  e.holder.reset();
}

void ProviderContainer::setAppClosing(bool closing) {
  if (_appClosing == closing) return;
  _appClosing = closing;
  Q_EMIT appClosingChanged(closing);
}

}  // namespace halvex
