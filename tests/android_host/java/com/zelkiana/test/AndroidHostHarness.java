package com.zelkiana.test;

import com.zelkiana.engine.Archive;
import com.zelkiana.engine.AudioHost;
import com.zelkiana.engine.EngineNatives;
import com.zelkiana.engine.SystemHost;
import com.zelkiana.game.Plugins;
import com.zelkiana.game.ZelkianaActivity;
import com.zelkiana.game.logic.HostBridge;
import com.zelkiana.game.logic.ParentalGate;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.Collections;
import java.util.Random;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * The app's role in the JVM run: a render thread with a GL context current (as GLSurfaceView's
 * GL thread) calls the surface and frame natives; a UI thread sends touches, keys and the
 * lifecycle; the app's own start (ZelkianaActivity.startHost, its library side compiled without
 * Android) installs recording audio, system and plug-in backends and a recording platform under
 * the app's HostBridge (the unpack goes through Archive.unpack). Each step waits until its
 * thread has done it, so the test reads the engine's state between steps.
 */
public final class AndroidHostHarness {
  private AndroidHostHarness() {}

  private static final ExecutorService glThread = Executors.newSingleThreadExecutor(r -> named(r, "GLThread"));
  private static final ExecutorService uiThread = Executors.newSingleThreadExecutor(r -> named(r, "main"));
  private static final StringBuilder audio = new StringBuilder();
  private static final StringBuilder plugins = new StringBuilder();
  private static final StringBuilder platform = new StringBuilder();
  private static HostBridge bridge;
  private static volatile boolean reviewThrows = false;

  /** From now on the review plug-in throws (the library must clear and log it). */
  public static void throwFromReviewShow(boolean value) {
    reviewThrows = value;
  }

  private static Thread named(Runnable r, String name) {
    Thread t = new Thread(r, name);
    t.setDaemon(true);
    return t;
  }

  private static synchronized void note(StringBuilder log, String line) {
    log.append(line).append('\n');
  }

  private static synchronized String drain(StringBuilder log) {
    String s = log.toString();
    log.setLength(0);
    return s;
  }

  private static <T> T on(ExecutorService thread, Callable<T> work) throws Exception {
    Future<T> f = thread.submit(work);
    return f.get();
  }

  private static void on(ExecutorService thread, Runnable work) throws Exception {
    thread.submit(work).get();
  }

  private static RecordingPlatform recordingPlatform;
  private static String shippedDir;

  /** The recording platform's folders; the hosts are installed by {@link #configure}. */
  public static void setUp(String cacheDir, String filesDir, String archivePath, String galleryDir,
      String shippedResourcesDir) {
    recordingPlatform = new RecordingPlatform(cacheDir, filesDir, archivePath, galleryDir);
    shippedDir = shippedResourcesDir;
  }

  public static void loadLibrary(String path) {
    System.load(path);
  }

  // --- the UI thread
  /**
   * The activity's onCreate: the app's own start with the recording hosts, the splash picture as
   * the only shipped file (as the APK ships it), the platform's files dir as the writable dir.
   */
  public static void configure() throws Exception {
    on(uiThread, () -> {
      ZelkianaActivity.startHost(recordingPlatform, new ParentalGate(new Random(7)),
          new RecordingAudio(), (title, message) -> note(platform, "messageBox:" + title + "|" + message),
          new RecordingPlugins(), Collections.singletonList("Default~ipad.png"),
          name -> new FileInputStream(new File(shippedDir, name)));
      bridge = hostBridge();
    });
  }

  // The bridge the app's start made, for waiting on its worker.
  private static HostBridge hostBridge() {
    try {
      java.lang.reflect.Field f = ZelkianaActivity.class.getDeclaredField("bridge");
      f.setAccessible(true);
      return (HostBridge) f.get(null);
    } catch (ReflectiveOperationException e) {
      throw new IllegalStateException(e);
    }
  }

  /** The activity is made again in the same process: the app's start attaches to the running host. */
  public static boolean configureAgain() throws Exception {
    return on(uiThread, () -> {
      boolean first = ZelkianaActivity.startHost(new RecordingPlatform(recordingPlatform),
          new ParentalGate(new Random(8)), new RecordingAudio(),
          (title, message) -> note(platform, "messageBox:" + title + "|" + message),
          new RecordingPlugins(), Collections.singletonList("Default~ipad.png"),
          name -> new FileInputStream(new File(shippedDir, name)));
      note(platform, "started again, first=" + first + ", same bridge=" + (hostBridge() == bridge));
      return first;
    });
  }

  /**
   * A later start of the app in a new process: a new bridge over the same folders asks for the
   * unpack as the splash does; waits for its report.
   */
  public static void startInANewProcess(String password) throws Exception {
    HostBridge later = new HostBridge(new RecordingPlatform(recordingPlatform),
        new ParentalGate(new Random(9)), ok -> note(platform, "reported:" + ok));
    later.unzipResources(password);
    later.awaitIdle(120000);
    later.shutdown();
  }

  /** From now on the APK's archive cannot be opened (true) or can again. */
  public static void loseArchive(boolean lost) {
    recordingPlatform.archiveLost = lost;
  }

  /** The device's API level and whether the storage permission is granted or will be. */
  public static void setStoragePermission(int sdkLevel, boolean granted, boolean playerGrants) {
    recordingPlatform.sdkLevel = sdkLevel;
    recordingPlatform.permissionGranted = granted;
    recordingPlatform.playerGrants = playerGrants;
  }

  /** A finger held down while the UI thread sends {@code moves} moves without a frame between. */
  public static void moveStorm(int moves) throws Exception {
    on(uiThread, () -> {
      EngineNatives.touch(EngineNatives.ACTION_DOWN, 3, 100, 100);
      for (int i = 0; i < moves; ++i) EngineNatives.touch(EngineNatives.ACTION_MOVE, 3, i % 700, 200);
      EngineNatives.touch(EngineNatives.ACTION_UP, 3, 7, 7);
    });
  }

  public static void touch(int action, int pointer, float x, float y) throws Exception {
    on(uiThread, () -> EngineNatives.touch(action, pointer, x, y));
  }

  public static boolean key(int code, boolean down) throws Exception {
    return on(uiThread, () -> EngineNatives.key(code, down));
  }

  /** The activity's onPause: the app's own pause, handed to the GL thread and waited for. */
  public static void paused() throws Exception {
    on(uiThread, () -> ZelkianaActivity.pauseEngine(glThread));
  }

  public static void resumed() throws Exception {
    on(uiThread, EngineNatives::resumed);
  }

  /** The host reports a failed image download from its UI thread. */
  public static void imageDownloadFailed() throws Exception {
    on(uiThread, () -> ZelkianaActivity.nativeImageDownloaded(false));
  }

  public static void lowMemory() throws Exception {
    on(uiThread, EngineNatives::lowMemory);
  }

  // --- the GL thread
  public static boolean createContext(int width, int height) throws Exception {
    return on(glThread, () -> TestSurface.createContext(width, height));
  }

  public static void destroyContext() throws Exception {
    on(glThread, TestSurface::destroyContext);
  }

  public static void surfaceCreated() throws Exception {
    on(glThread, EngineNatives::surfaceCreated);
  }

  public static void surfaceChanged(int width, int height) throws Exception {
    on(glThread, () -> EngineNatives.surfaceChanged(width, height));
  }

  public static void frames(int count) throws Exception {
    on(glThread, () -> {
      for (int i = 0; i < count; ++i) EngineNatives.drawFrame();
    });
  }

  public static byte[] pixels() throws Exception {
    return on(glThread, TestSurface::readPixels);
  }

  /** A tap as a finger makes it: down, a frame, up, a frame. */
  public static void tap(float x, float y) throws Exception {
    touch(EngineNatives.ACTION_DOWN, 0, x, y);
    frames(1);
    touch(EngineNatives.ACTION_UP, 0, x, y);
    frames(1);
  }

  // --- what the hosts received
  public static String audioCalls() {
    return drain(audio);
  }

  public static String pluginCalls() {
    return drain(plugins);
  }

  public static String platformCalls() {
    return drain(platform);
  }

  public static boolean awaitHostIdle() throws InterruptedException {
    return bridge.awaitIdle(120000);
  }

  public static void tearDown() throws Exception {
    on(glThread, TestSurface::destroyContext);
    glThread.shutdown();
    uiThread.shutdown();
    if (bridge != null) bridge.shutdown();
  }

  private static final class RecordingAudio implements AudioHost.Backend {
    private int next = 1;

    @Override
    public void playMusic(String path, boolean loop) {
      note(audio, "playMusic:" + path + ":" + loop);
    }

    @Override
    public void stopMusic() {
      note(audio, "stopMusic");
    }

    @Override
    public void pauseMusic() {
      note(audio, "pauseMusic");
    }

    @Override
    public void resumeMusic() {
      note(audio, "resumeMusic");
    }

    @Override
    public void setMusicVolume(float v) {
      note(audio, "setMusicVolume:" + v);
    }

    @Override
    public int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
      note(audio, "playEffect:" + path + ":" + loop + ":" + pitch + ":" + pan + ":" + gain);
      return next++;
    }

    @Override
    public void stopEffect(int id) {
      note(audio, "stopEffect:" + id);
    }

    @Override
    public void stopAllEffects() {
      note(audio, "stopAllEffects");
    }

    @Override
    public void setEffectsVolume(float v) {
      note(audio, "setEffectsVolume:" + v);
    }

    @Override
    public void preloadEffect(String path) {
      note(audio, "preloadEffect:" + path);
    }

    @Override
    public void unloadEffect(String path) {
      note(audio, "unloadEffect:" + path);
    }
  }

  private static final class RecordingPlugins implements Plugins.Backend {
    @Override
    public void reviewInit(String configKey) {
      note(plugins, "reviewInit:" + configKey);
    }

    @Override
    public void reviewShow(boolean force) {
      note(plugins, "reviewShow:" + force);
      if (reviewThrows) throw new IllegalStateException("review service is broken");
    }

    @Override
    public void analyticsInit() {
      note(plugins, "analyticsInit");
    }

    @Override
    public void analyticsSetUserProperty(String name, String value) {
      note(plugins, "analyticsSetUserProperty:" + name + "=" + value);
    }

    @Override
    public void analyticsSetScreen(String screenName, String screenClass) {
      note(plugins, "analyticsSetScreen:" + screenName + "|" + screenClass);
    }
  }

  private static final class RecordingPlatform implements HostBridge.Platform {
    private final File cache;
    private final File files;
    private final File archive;
    private final File gallery;
    volatile boolean archiveLost;
    volatile int sdkLevel = 34;
    volatile boolean permissionGranted;
    volatile boolean playerGrants;

    RecordingPlatform(String cache, String files, String archive, String gallery) {
      this.cache = new File(cache);
      this.files = new File(files);
      this.archive = new File(archive);
      this.gallery = new File(gallery);
    }

    // The same device and folders, for another activity or process.
    RecordingPlatform(RecordingPlatform other) {
      this(other.cache.getPath(), other.files.getPath(), other.archive.getPath(),
          other.gallery.getPath());
    }

    @Override
    public String installedArchiveKey() {
      return "installed 1:" + archive.length();
    }

    @Override
    public int sdkLevel() {
      return sdkLevel;
    }

    @Override
    public boolean hasGalleryPermission() {
      return permissionGranted;
    }

    @Override
    public void requestGalleryPermission() {
      note(platform, "requestGalleryPermission");
      uiThread.execute(() -> {
        permissionGranted = playerGrants;
        ZelkianaActivity.galleryPermissionAnswered(playerGrants);
      });
    }

    @Override
    public File cacheDir() {
      return cache;
    }

    @Override
    public File filesDir() {
      return files;
    }

    @Override
    public InputStream openArchive() throws IOException {
      note(platform, "openArchive");
      if (archiveLost) throw new FileNotFoundException("resources.zip");
      return new FileInputStream(archive);
    }

    @Override
    public boolean unpack(String archivePath, String destinationDir, String password) {
      boolean ok = Archive.unpack(archivePath, destinationDir, password);
      note(platform, "unpack:" + ok);
      return ok;
    }

    @Override
    public void setMoreButtonVisible(boolean visible, int mode) {
      note(platform, "moreButton:" + visible);
    }

    @Override
    public boolean addToGallery(File picture) {
      try {
        Files.createDirectories(gallery.toPath());
        Files.copy(picture.toPath(), new File(gallery, picture.getName()).toPath(),
            StandardCopyOption.REPLACE_EXISTING);
        note(platform, "addToGallery:" + picture.getName() + ":" + picture.length());
        return true;
      } catch (IOException e) {
        note(platform, "addToGallery failed:" + e);
        return false;
      }
    }

    @Override
    public void pictureSaved(boolean saved) {
      note(platform, "pictureSaved:" + saved);
      try {
        java.lang.reflect.Method m = Class.forName("com.zelkiana.game.ZelkianaActivity")
            .getMethod("nativePictureSaved", boolean.class);
        m.invoke(null, saved);
      } catch (ReflectiveOperationException e) {
        throw new IllegalStateException(e);
      }
    }

    @Override
    public boolean openShareSheet(File picture) {
      note(platform, "shareSheet:" + picture.getName());
      return true;
    }

    @Override
    public void showMessage(String message) {
      note(platform, "message:" + message);
    }

    @Override
    public void askParentalGate(ParentalGate.Question question, Runnable passed) {
      // The grown-up answers right.
      note(platform, "parentalGate");
      if (question.accepts(Integer.toString(question.left * question.right))) passed.run();
    }

    @Override
    public void log(String line) {
      note(platform, "log:" + line);
    }
  }
}
