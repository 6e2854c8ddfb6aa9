#pragma once

#include <thread>

// Reads the system's font set-up on a thread of its own while the program starts: first the
// font configuration (from the top of main, before the application object exists), then Qt's
// font database (once it does), so the first text measured does not wait for either. Qt's font
// database serialises its users, so the main thread simply waits where it gets there first.
class FontWarmUp {
 public:
  // Starts the font configuration; call before the application object.
  FontWarmUp();
  // Waits for the thread: the application object must outlive it.
  ~FontWarmUp();
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // Fills Qt's font database after the configuration; call once the application object exists.
  void startFontDatabase();
  // Waits for everything started so far.
  void wait();

 private:
  std::thread _configuration;
  std::thread _database;
};
