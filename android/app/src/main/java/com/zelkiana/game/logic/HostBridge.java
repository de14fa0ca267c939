package com.zelkiana.game.logic;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * What the host activity's six static methods do, free of Android: the activity supplies the
 * {@link Platform} (its directories, the APK's archive asset, its views and intents) and this
 * class decides the order, the threads and the failures. Slow work (copying and unpacking the
 * archive, the gallery copy) runs on one worker thread, never on the engine's GL thread.
 */
public final class HostBridge {
  /** The picture the engine writes into its writable directory. */
  public static final String PICTURE_NAME = "my_image.jpg";
  /** Shown when the picture could not be put into the gallery. */
  public static final String SAVE_FAILED_MESSAGE =
      "The picture could not be saved. Please try again.";
  /** Shown when the picture could not be handed to the share sheet. */
  public static final String SHARE_FAILED_MESSAGE =
      "The picture could not be shared. Please try again.";
  /** The archive's copy in the cache while it is unpacked. */
  static final String ARCHIVE_COPY_NAME = "resources.zip";
  /** The unpacked files' folder under the cache: a search path of the game. */
  static final String RESOURCES_DIR = "Resources";

  /** The Android side. */
  public interface Platform {
    File cacheDir();

    /** The engine's writable directory (the app's files directory). */
    File filesDir();

    /** The resource archive the APK ships. */
    InputStream openArchive() throws IOException;

    /**
     * Names the installed app and its archive (the install or update time and the asset's size):
     * the archive's copy in the cache is made again only when this changes.
     */
    String installedArchiveKey();

    /** The library's checked unpacker (Archive.unpack). */
    boolean unpack(String archivePath, String destinationDir, String password);

    void setMoreButtonVisible(boolean visible, int mode);

    /** Copies the picture into the device gallery; false when that failed. */
    boolean addToGallery(File picture);

    /** nativePictureSaved: the gallery copy's outcome, after any failure message. */
    void pictureSaved(boolean saved);

    /** The device's API level. */
    int sdkLevel();

    /** Whether the app may write to shared storage (WRITE_EXTERNAL_STORAGE). */
    boolean hasGalleryPermission();

    /** Asks the player for it; the answer comes through {@link #galleryPermissionAnswered}. */
    void requestGalleryPermission();

    /** Opens the share sheet for a copy of the picture; false when the copy failed. */
    boolean openShareSheet(File picture);

    void showMessage(String message);

    /** Asks the adult check; runs {@code passed} only when it was answered right. */
    void askParentalGate(ParentalGate.Question question, Runnable passed);

    void log(String line);
  }

  /** The library's end-of-unpack native (ZelkianaActivity.nativeUnzipCallBack). */
  public interface UnpackReport {
    void unpacked(boolean ok);
  }

  // A recreated activity brings a platform of its own; the bridge and its worker stay.
  private volatile Platform platform;
  private final ParentalGate gate;
  private final UnpackReport unpackReport;
  private final GalleryPermission galleryPermission;
  // What the game last asked of the "More" button, for an activity made again.
  private boolean moreShown;
  private int moreMode;
  private final ExecutorService worker =
      Executors.newSingleThreadExecutor(
          r -> {
            Thread t = new Thread(r, "zelkiana-host-worker");
            t.setDaemon(true);
            return t;
          });

  public HostBridge(Platform platform, ParentalGate gate, UnpackReport unpackReport) {
    this.platform = platform;
    this.gate = gate;
    this.unpackReport = unpackReport;
    this.galleryPermission = new GalleryPermission(() -> this.platform.requestGalleryPermission());
  }

  /** A new activity of the same process takes over the views, dialogs and intents. */
  public synchronized void attach(Platform newPlatform) {
    platform = newPlatform;
    // The new activity's button starts hidden: it shows what the game last asked for.
    newPlatform.setMoreButtonVisible(moreShown, moreMode);
  }

  public String getCashPath() {
    return platform.cacheDir().getAbsolutePath();
  }

  /**
   * Unpacks the archive into the cache, then reports to the library. The archive is copied out
   * of the APK only when the installed app changed; the unpacker then finds the same archive as
   * last time and extracts nothing.
   */
  public void unzipResources(String password) {
    worker.execute(
        () -> {
          boolean ok = false;
          File cache = platform.cacheDir();
          File copy = new File(cache, ARCHIVE_COPY_NAME);
          try {
            if (ArchiveCopy.ensure(copy, platform.installedArchiveKey(), platform::openArchive)) {
              platform.log("resource archive copied into the cache");
            }
            // The unpacker replaces its destination folder as a whole, so it gets a
            // folder of its own (one of the game's search paths), never the cache
            // root where the archive copy lies.
            File resources = new File(cache, RESOURCES_DIR);
            ok = platform.unpack(copy.getAbsolutePath(), resources.getAbsolutePath(), password);
          } catch (IOException | RuntimeException | LinkageError e) {
            platform.log("cannot unpack the resource archive: " + e);
          }
          // A copy that did not unpack is made again by the player's retry.
          if (!ok) ArchiveCopy.forget(copy);
          unpackReport.unpacked(ok);
        });
  }

  /** A line in the platform's log. */
  public void log(String line) {
    platform.log(line);
  }

  public synchronized void showMoreButton(int mode) {
    moreShown = true;
    moreMode = mode;
    platform.setMoreButtonVisible(true, mode);
  }

  public synchronized void hideMoreButton() {
    moreShown = false;
    moreMode = 0;
    platform.setMoreButtonVisible(false, 0);
  }

  /** The "More" button was pressed: the adult check first. */
  public void moreButtonPressed(Runnable openMore) {
    platform.askParentalGate(gate.next(), openMore);
  }

  /**
   * Puts the picture into the gallery; on Android 9 and older the first save asks for the
   * storage permission and goes on only when it is granted.
   */
  public void saveImageToLibrary() {
    Platform p = platform;
    galleryPermission.whenAllowed(
        p.sdkLevel(),
        GalleryPermission.neededOn(p.sdkLevel()) && p.hasGalleryPermission(),
        this::copyToGallery,
        () -> {
          platform.log("no permission to write to the gallery");
          platform.showMessage(SAVE_FAILED_MESSAGE);
          platform.pictureSaved(false);
        });
  }

  /** The player's answer to {@link Platform#requestGalleryPermission}. */
  public void galleryPermissionAnswered(boolean granted) {
    galleryPermission.answered(granted);
  }

  private void copyToGallery() {
    final File picture = new File(platform.filesDir(), PICTURE_NAME);
    worker.execute(
        () -> {
          boolean ok = false;
          try {
            ok = picture.isFile() && picture.length() > 0 && platform.addToGallery(picture);
          } catch (RuntimeException | LinkageError e) {
            platform.log("gallery copy failed: " + e);
          }
          if (!ok) {
            platform.log("cannot put " + picture.getName() + " into the gallery");
            platform.showMessage(SAVE_FAILED_MESSAGE);
          }
          platform.pictureSaved(ok);
        });
  }

  /** The share sheet for the saved picture, behind the adult check. */
  public void openShareActivityWithScore(long score) {
    final File picture = new File(platform.filesDir(), PICTURE_NAME);
    if (!picture.isFile()) {
      platform.log("nothing to share: " + picture.getName() + " is missing");
      return;
    }
    platform.askParentalGate(
        gate.next(),
        () -> {
          if (!platform.openShareSheet(picture)) {
            platform.log("cannot share " + picture.getName());
            platform.showMessage(SHARE_FAILED_MESSAGE);
          }
        });
  }

  /** Waits until the worker has done what was handed to it so far (tests, shutdown). */
  public boolean awaitIdle(long timeoutMillis) throws InterruptedException {
    final Object done = new Object();
    final boolean[] flag = {false};
    worker.execute(
        () -> {
          synchronized (done) {
            flag[0] = true;
            done.notifyAll();
          }
        });
    long end = System.currentTimeMillis() + timeoutMillis;
    synchronized (done) {
      while (!flag[0]) {
        long left = end - System.currentTimeMillis();
        if (left <= 0) return false;
        done.wait(left);
      }
    }
    return true;
  }

  public void shutdown() throws InterruptedException {
    worker.shutdown();
    worker.awaitTermination(5, TimeUnit.SECONDS);
  }
}
