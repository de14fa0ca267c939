package com.zelkiana.game.logic;

/**
 * Which memory warnings purge the engine's unused textures. The running levels ({@code
 * TRIM_MEMORY_RUNNING_LOW} and {@code _CRITICAL}) purge while the game is in front; they are no
 * longer delivered from API 34, so the background levels ({@code TRIM_MEMORY_BACKGROUND} and
 * above) purge too, once per stay in the background: the purge runs on the GL thread at its next
 * frame, and a second one would only throw away what the return has just loaded again. {@code
 * TRIM_MEMORY_UI_HIDDEN} (every trip to the background) purges nothing.
 */
public final class TrimPolicy {
  // ComponentCallbacks2's levels.
  public static final int RUNNING_MODERATE = 5;
  public static final int RUNNING_LOW = 10;
  public static final int RUNNING_CRITICAL = 15;
  public static final int UI_HIDDEN = 20;
  public static final int BACKGROUND = 40;
  public static final int MODERATE = 60;
  public static final int COMPLETE = 80;

  private boolean purgedInBackground;

  /** Whether this warning purges. */
  public synchronized boolean shouldPurge(int level) {
    if (level >= BACKGROUND) {
      if (purgedInBackground) return false;
      purgedInBackground = true;
      return true;
    }
    return level >= RUNNING_LOW && level < UI_HIDDEN;
  }

  /** The game is in front again. */
  public synchronized void resumed() {
    purgedInBackground = false;
  }
}
