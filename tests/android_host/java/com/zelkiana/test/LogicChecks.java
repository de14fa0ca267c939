package com.zelkiana.test;

import com.zelkiana.game.logic.ArchiveCopy;
import com.zelkiana.game.logic.BackCallbackSwitch;
import com.zelkiana.game.logic.EffectLevels;
import com.zelkiana.game.logic.GalleryPermission;
import com.zelkiana.game.logic.GlThreadCall;
import com.zelkiana.game.logic.HostBridge;
import com.zelkiana.game.logic.ParentalGate;
import com.zelkiana.game.logic.ResourceInstaller;
import com.zelkiana.game.logic.StoreLink;
import com.zelkiana.game.logic.TouchForwarder;
import com.zelkiana.game.logic.TrimPolicy;
import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;

/**
 * The app's plain-Java logic (no Android classes), checked on the JDK. {@link #run} returns one
 * line per failed check, or an empty text.
 */
public final class LogicChecks {
  private LogicChecks() {}

  private static final List<String> failures = new ArrayList<>();

  private static void check(boolean ok, String what) {
    if (!ok) failures.add(what);
  }

  public static String run(String scratchDir) throws Exception {
    failures.clear();
    parentalGate();
    touches();
    effectLevels();
    resourceInstaller(new File(scratchDir, "install"));
    hostBridge(new File(scratchDir, "bridge"));
    archiveCopy(new File(scratchDir, "copy"));
    galleryPermission();
    refusedSave(new File(scratchDir, "refused"));
    backCallbackSwitch();
    glThreadCall();
    trimPolicy();
    check(StoreLink.marketUri("com.zelkiana.game").equals("market://details?id=com.zelkiana.game")
            && StoreLink.webUri("com.zelkiana.game")
                .equals("https://play.google.com/store/apps/details?id=com.zelkiana.game"),
        "the store links do not name the app's listing");
    shareFailure(new File(scratchDir, "share"));
    return String.join("\n", failures);
  }

  private static void parentalGate() {
    ParentalGate gate = new ParentalGate(new Random(1));
    for (int i = 0; i < 50; ++i) {
      ParentalGate.Question q = gate.next();
      int answer = q.left * q.right;
      check(answer >= 66, "a gate question is too easy: " + q.text());
      check(q.accepts(" " + answer + " "), "the right answer is refused: " + q.text());
      check(!q.accepts(Integer.toString(answer + 1)), "a wrong answer passes: " + q.text());
      check(!q.accepts(""), "an empty answer passes");
      check(!q.accepts(null), "no answer passes");
      check(!q.accepts("-" + answer), "a signed answer passes");
      check(!q.accepts("99999999999"), "an overlong answer is parsed");
    }
  }

  private static void touches() {
    List<String> sent = new ArrayList<>();
    TouchForwarder.Sink sink = (a, id, x, y) -> sent.add(a + "/" + id + "@" + (int) x + "," + (int) y);
    int[] ids = {3, 8};
    float[] xs = {10, 20};
    float[] ys = {30, 40};
    TouchForwarder.forward(TouchForwarder.POINTER_DOWN, 1, ids, xs, ys, sink);
    TouchForwarder.forward(TouchForwarder.MOVE, 0, ids, xs, ys, sink);
    TouchForwarder.forward(TouchForwarder.CANCEL, 0, ids, xs, ys, sink);
    check(!TouchForwarder.forward(TouchForwarder.UP, 5, ids, xs, ys, sink), "a bad index is sent");
    check(!TouchForwarder.forward(8, 0, ids, xs, ys, sink), "a scroll event is sent");
    check(sent.equals(Arrays.asList("5/8@20,40", "2/3@10,30", "2/8@20,40", "3/3@10,30", "3/8@20,40")),
        "touches forwarded as " + sent);
  }

  private static void effectLevels() {
    float[] centre = EffectLevels.volumes(0f, 1f, 1f);
    check(centre[0] == 1f && centre[1] == 1f, "a centred effect is not at full level");
    float[] left = EffectLevels.volumes(-1f, 0.5f, 1f);
    check(left[0] == 0.5f && left[1] == 0f, "a left effect: " + Arrays.toString(left));
    float[] muted = EffectLevels.volumes(0f, 1f, 1.17549435e-38f);
    check(muted[0] < 1e-30f && muted[1] < 1e-30f, "the music toggle's effects volume is not silent");
    float[] wild = EffectLevels.volumes(7f, Float.NaN, 3f);
    check(wild[0] == 0f && wild[1] == 0f, "out-of-range levels: " + Arrays.toString(wild));
    check(EffectLevels.rate(1f) == 1f && EffectLevels.rate(9f) == 2f, "rates are not clamped");
    check(EffectLevels.loops(true) == -1 && EffectLevels.loops(false) == 0, "loop counts");
  }

  private static void resourceInstaller(File dir) throws IOException {
    List<String> logged = new ArrayList<>();
    ResourceInstaller.Source source = name -> {
      if (name.equals("missing.png")) throw new FileNotFoundException(name);
      return new ByteArrayInputStream(("bytes of " + name).getBytes(StandardCharsets.UTF_8));
    };
    File resources = new File(dir, "Resources");
    Files.createDirectories(resources.toPath());
    Files.write(new File(resources, "kept.png").toPath(), "old".getBytes(StandardCharsets.UTF_8));
    int copied = ResourceInstaller.install(
        Arrays.asList("Default~ipad.png", "kept.png", "../escape.png", "missing.png"), source, dir,
        logged::add);
    check(copied == 1, "copied " + copied + " files");
    check(new String(Files.readAllBytes(new File(resources, "Default~ipad.png").toPath()),
              StandardCharsets.UTF_8).equals("bytes of Default~ipad.png"), "the splash was not installed");
    check(new String(Files.readAllBytes(new File(resources, "kept.png").toPath()),
              StandardCharsets.UTF_8).equals("old"), "an installed file was overwritten");
    check(!new File(dir, "escape.png").exists(), "a file was written outside Resources");
    check(!new File(resources, "missing.png.part").exists(), "a partial file was left");
    check(logged.size() == 2, "logged " + logged);
  }

  private static void hostBridge(File dir) throws Exception {
    File cache = new File(dir, "cache");
    File files = new File(dir, "files");
    Files.createDirectories(cache.toPath());
    Files.createDirectories(files.toPath());
    List<String> seen = java.util.Collections.synchronizedList(new ArrayList<>());
    final boolean[] galleryWorks = {false};
    HostBridge.Platform platform = new HostBridge.Platform() {
      public File cacheDir() { return cache; }
      public File filesDir() { return files; }
      public InputStream openArchive() throws IOException { throw new FileNotFoundException("no asset"); }
      public boolean unpack(String a, String d, String p) { seen.add("unpack"); return true; }
      public void setMoreButtonVisible(boolean v, int mode) { seen.add("more:" + v + ":" + mode); }
      public boolean addToGallery(File picture) { seen.add("gallery"); return galleryWorks[0]; }
      public String installedArchiveKey() { return "key"; }
      public int sdkLevel() { return 34; }
      public boolean hasGalleryPermission() { return false; }
      public void requestGalleryPermission() { seen.add("permission?"); }
      public void pictureSaved(boolean saved) { seen.add("saved:" + saved); }
      public boolean openShareSheet(File picture) { seen.add("share:" + picture.getName()); return true; }
      public void showMessage(String message) { seen.add("message:" + message); }
      public void askParentalGate(ParentalGate.Question q, Runnable passed) { seen.add("gate"); }
      public void log(String line) {}
    };
    HostBridge bridge =
        new HostBridge(platform, new ParentalGate(new Random(2)), ok -> seen.add("finished:" + ok));
    check(bridge.getCashPath().equals(cache.getAbsolutePath()), "the cache path");
    bridge.unzipResources("pw");
    bridge.saveImageToLibrary();  // no picture yet
    bridge.showMoreButton(4);
    bridge.hideMoreButton();
    bridge.openShareActivityWithScore(0);  // no picture: nothing
    check(bridge.awaitIdle(5000), "the worker never went idle");
    Files.write(new File(files, HostBridge.PICTURE_NAME).toPath(), new byte[] {1, 2, 3});
    bridge.saveImageToLibrary();  // the gallery refuses it
    bridge.openShareActivityWithScore(0);  // behind the gate, which is not answered
    check(bridge.awaitIdle(5000), "the worker never went idle");
    galleryWorks[0] = true;
    bridge.saveImageToLibrary();
    check(bridge.awaitIdle(5000), "the worker never went idle");
    bridge.shutdown();
    String failed = "message:" + HostBridge.SAVE_FAILED_MESSAGE;
    check(orderFree(new ArrayList<>(seen), failed), "the bridge did " + seen);
    check(!new File(cache, "resources.zip.part").exists(), "a partial archive copy was left");
  }

  // A share whose copy fails, after the gate was answered: the player is told.
  private static void shareFailure(File dir) throws Exception {
    File files = new File(dir, "share-files");
    Files.createDirectories(files.toPath());
    Files.write(new File(files, HostBridge.PICTURE_NAME).toPath(), new byte[] {1, 2, 3});
    List<String> seen = new ArrayList<>();
    final boolean[] copyWorks = {false};
    HostBridge.Platform platform = new HostBridge.Platform() {
      public File cacheDir() { return dir; }
      public File filesDir() { return files; }
      public InputStream openArchive() throws IOException { throw new FileNotFoundException("no asset"); }
      public boolean unpack(String a, String d, String p) { return false; }
      public void setMoreButtonVisible(boolean v, int mode) {}
      public boolean addToGallery(File picture) { return false; }
      public void pictureSaved(boolean saved) {}
      public boolean openShareSheet(File picture) { seen.add("share"); return copyWorks[0]; }
      public String installedArchiveKey() { return "key"; }
      public int sdkLevel() { return 34; }
      public boolean hasGalleryPermission() { return false; }
      public void requestGalleryPermission() {}
      public void showMessage(String message) { seen.add("message:" + message); }
      public void askParentalGate(ParentalGate.Question q, Runnable passed) { passed.run(); }
      public void log(String line) {}
    };
    HostBridge bridge = new HostBridge(platform, new ParentalGate(new Random(3)), ok -> {});
    bridge.openShareActivityWithScore(0);
    copyWorks[0] = true;
    bridge.openShareActivityWithScore(0);
    bridge.shutdown();
    check(seen.equals(Arrays.asList("share", "message:" + HostBridge.SHARE_FAILED_MESSAGE, "share")),
        "a failed share did " + seen);
    check(HostBridge.SHARE_FAILED_MESSAGE.equals("The picture could not be shared. Please try again."),
        "the share message");
  }

  // The worker and the caller's thread interleave: only the worker's own order is fixed.
  private static boolean orderFree(List<String> seen, String failed) {
    List<String> worker = new ArrayList<>();
    List<String> caller = new ArrayList<>();
    for (String s : seen) (s.startsWith("more") || s.equals("gate") ? caller : worker).add(s);
    return worker.equals(Arrays.asList("finished:false", failed, "saved:false", "gallery", failed,
                                       "saved:false", "gallery", "saved:true"))
        && caller.equals(Arrays.asList("more:true:4", "more:false:0", "gate"));
  }

  private static String text(File f) throws IOException {
    return new String(Files.readAllBytes(f.toPath()), StandardCharsets.UTF_8);
  }

  // The archive is copied once per installed app; a lost copy or key, a new install or a failed
  // unpack (forget) copy again.
  private static void archiveCopy(File dir) throws IOException {
    Files.createDirectories(dir.toPath());
    File copy = new File(dir, "resources.zip");
    final int[] opened = {0};
    final String[] content = {"archive one"};
    ArchiveCopy.Source source = () -> {
      ++opened[0];
      return new ByteArrayInputStream(content[0].getBytes(StandardCharsets.UTF_8));
    };
    check(ArchiveCopy.ensure(copy, "app 1", source), "the first start did not copy");
    long written = copy.lastModified();
    check(!ArchiveCopy.ensure(copy, "app 1", source) && !ArchiveCopy.ensure(copy, "app 1", source),
        "a start of the same app copied again");
    check(opened[0] == 1 && text(copy).equals("archive one") && copy.lastModified() == written,
        "the copy changed: opened " + opened[0]);
    content[0] = "archive two";
    check(ArchiveCopy.ensure(copy, "app 2", source) && text(copy).equals("archive two"),
        "an updated app did not copy its archive");
    check(copy.delete() && ArchiveCopy.ensure(copy, "app 2", source), "a lost copy was not made again");
    ArchiveCopy.forget(copy);
    check(ArchiveCopy.ensure(copy, "app 2", source), "a forgotten copy was trusted");
    check(new File(dir, "resources.zip" + ArchiveCopy.KEY_SUFFIX).delete()
            && ArchiveCopy.ensure(copy, "app 2", source),
        "a copy without its key was trusted");
    ArchiveCopy.Source broken = () -> {
      throw new FileNotFoundException("resources.zip");
    };
    boolean threw = false;
    try {
      ArchiveCopy.ensure(copy, "app 3", broken);
    } catch (IOException e) {
      threw = true;
    }
    check(threw && !new File(dir, "resources.zip" + ArchiveCopy.KEY_SUFFIX).exists(),
        "a failed copy kept a key");
  }

  // API 28 and older ask once for a save (saves meanwhile wait); later levels never ask.
  private static void galleryPermission() {
    List<String> seen = new ArrayList<>();
    GalleryPermission permission = new GalleryPermission(() -> seen.add("ask"));
    Runnable save = () -> seen.add("save");
    Runnable refused = () -> seen.add("refused");
    permission.whenAllowed(29, false, save, refused);
    permission.whenAllowed(28, true, save, refused);
    check(seen.equals(Arrays.asList("save", "save")), "a save that needs no question: " + seen);
    seen.clear();
    permission.whenAllowed(28, false, save, refused);
    permission.whenAllowed(24, false, save, refused);
    check(seen.equals(Arrays.asList("ask")), "asked " + seen);
    permission.answered(true);
    check(seen.equals(Arrays.asList("ask", "save", "save")), "granted: " + seen);
    seen.clear();
    permission.whenAllowed(28, false, save, refused);
    permission.answered(false);
    permission.answered(false);  // a late second answer does nothing
    check(seen.equals(Arrays.asList("ask", "refused")), "refused: " + seen);
  }

  // Android 9, the player refuses the storage permission: no copy, the save is reported failed.
  private static void refusedSave(File files) throws Exception {
    Files.createDirectories(files.toPath());
    Files.write(new File(files, HostBridge.PICTURE_NAME).toPath(), new byte[] {1, 2, 3});
    List<String> seen = java.util.Collections.synchronizedList(new ArrayList<>());
    final HostBridge[] bridge = {null};
    HostBridge.Platform platform = new HostBridge.Platform() {
      public File cacheDir() { return files; }
      public File filesDir() { return files; }
      public InputStream openArchive() throws IOException { throw new FileNotFoundException("no asset"); }
      public String installedArchiveKey() { return "key"; }
      public boolean unpack(String a, String d, String p) { return false; }
      public void setMoreButtonVisible(boolean v, int mode) {}
      public boolean addToGallery(File picture) { seen.add("gallery"); return true; }
      public void pictureSaved(boolean saved) { seen.add("saved:" + saved); }
      public int sdkLevel() { return 28; }
      public boolean hasGalleryPermission() { return false; }
      public void requestGalleryPermission() {
        seen.add("ask");
        bridge[0].galleryPermissionAnswered(false);
      }
      public boolean openShareSheet(File picture) { return false; }
      public void showMessage(String message) { seen.add("message:" + message); }
      public void askParentalGate(ParentalGate.Question q, Runnable passed) {}
      public void log(String line) {}
    };
    bridge[0] = new HostBridge(platform, new ParentalGate(new Random(3)), ok -> {});
    bridge[0].saveImageToLibrary();
    check(bridge[0].awaitIdle(5000), "the worker never went idle");
    bridge[0].shutdown();
    check(new ArrayList<>(seen).equals(Arrays.asList(
              "ask", "message:" + HostBridge.SAVE_FAILED_MESSAGE, "saved:false")),
        "a refused permission: " + seen);
  }

  private static void backCallbackSwitch() {
    List<String> seen = new ArrayList<>();
    BackCallbackSwitch.Registrar registrar = new BackCallbackSwitch.Registrar() {
      public void register() { seen.add("register"); }
      public void unregister() { seen.add("unregister"); }
    };
    BackCallbackSwitch on33 = new BackCallbackSwitch(33, registrar);
    for (boolean wanted : new boolean[] {false, true, true, false, false, true}) on33.update(wanted);
    check(seen.equals(Arrays.asList("register", "unregister", "register")), "API 33: " + seen);
    on33.forget();
    on33.update(true);
    check(seen.size() == 4 && on33.isRegistered(), "a new activity did not register again");
    seen.clear();
    BackCallbackSwitch on32 = new BackCallbackSwitch(32, registrar);
    on32.update(true);
    check(seen.isEmpty() && !on32.isRegistered(), "API 32 registered a callback");
  }

  private static void glThreadCall() throws InterruptedException {
    java.util.concurrent.ExecutorService gl = java.util.concurrent.Executors.newSingleThreadExecutor();
    final Thread[] ranOn = {null};
    check(GlThreadCall.runAndWait(gl, () -> ranOn[0] = Thread.currentThread(), 5000)
            && ranOn[0] != null && ranOn[0] != Thread.currentThread(),
        "the call did not run on the GL thread before the wait ended");
    java.util.concurrent.CountDownLatch busy = new java.util.concurrent.CountDownLatch(1);
    gl.execute(() -> {
      try {
        busy.await();
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
    });
    long start = System.nanoTime();
    check(!GlThreadCall.runAndWait(gl, () -> {}, 50), "a busy GL thread did not time out");
    check(System.nanoTime() - start < 2_000_000_000L, "the wait was not bounded");
    busy.countDown();
    gl.shutdown();
  }

  private static void trimPolicy() {
    TrimPolicy policy = new TrimPolicy();
    check(!policy.shouldPurge(TrimPolicy.RUNNING_MODERATE), "a moderate warning purged");
    check(policy.shouldPurge(TrimPolicy.RUNNING_LOW) && policy.shouldPurge(TrimPolicy.RUNNING_CRITICAL),
        "a running warning did not purge");
    check(!policy.shouldPurge(TrimPolicy.UI_HIDDEN), "going to the background purged");
    check(policy.shouldPurge(TrimPolicy.BACKGROUND), "the background warning did not purge");
    check(!policy.shouldPurge(TrimPolicy.MODERATE) && !policy.shouldPurge(TrimPolicy.COMPLETE),
        "one stay in the background purged twice");
    policy.resumed();
    check(policy.shouldPurge(TrimPolicy.COMPLETE), "the next stay in the background did not purge");
  }
}
