// The entry point the platform glue calls once the game library is loaded
// (defined in AppEntry.cpp beside it). It creates the application object
// and installs it in its static owner; a second call replaces (deletes) the
// first object.
#pragma once

class AppDelegate;

extern "C" void zk_app_init();

// The installed application object, or nullptr before the first call.
AppDelegate* InstalledAppDelegate();
