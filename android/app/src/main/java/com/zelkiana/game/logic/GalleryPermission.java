package com.zelkiana.game.logic;

import java.util.ArrayList;
import java.util.List;

/**
 * Putting a picture into the gallery needs {@code WRITE_EXTERNAL_STORAGE} up to Android 9 (API
 * 28) and nothing from Android 10 on. On the old versions the first save asks for it; the save
 * goes on when it is granted and is reported as not saved when it is refused. Saves asked for
 * while the question is open wait for its answer.
 */
public final class GalleryPermission {
  /** The last API level that needs the permission for a MediaStore insertion. */
  public static final int LAST_LEVEL_NEEDING_IT = 28;

  /** Asks the system for the permission; the answer comes through {@link #answered}. */
  public interface Requester {
    void request();
  }

  private final Requester requester;
  private final List<Runnable[]> waiting = new ArrayList<>();

  public GalleryPermission(Requester requester) {
    this.requester = requester;
  }

  public static boolean neededOn(int sdkLevel) {
    return sdkLevel <= LAST_LEVEL_NEEDING_IT;
  }

  /**
   * Runs {@code save} at once when nothing needs asking on {@code sdkLevel}, else after the
   * answer: {@code save} when granted, {@code refused} when not.
   */
  public void whenAllowed(int sdkLevel, boolean grantedNow, Runnable save, Runnable refused) {
    if (!neededOn(sdkLevel) || grantedNow) {
      save.run();
      return;
    }
    boolean ask;
    synchronized (this) {
      ask = waiting.isEmpty();
      waiting.add(new Runnable[] {save, refused});
    }
    if (ask) requester.request();
  }

  /** The system's answer to the last request. */
  public void answered(boolean granted) {
    List<Runnable[]> ready;
    synchronized (this) {
      ready = new ArrayList<>(waiting);
      waiting.clear();
    }
    for (Runnable[] pair : ready) pair[granted ? 0 : 1].run();
  }
}
