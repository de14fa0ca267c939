package com.zelkiana.test;

import com.zelkiana.game.logic.EffectLevels;
import com.zelkiana.game.logic.HostBridge;
import com.zelkiana.game.logic.ParentalGate;
import com.zelkiana.game.logic.ResourceInstaller;
import com.zelkiana.game.logic.TouchForwarder;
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
      public void openShareSheet(File picture) { seen.add("share:" + picture.getName()); }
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

  // The worker and the caller's thread interleave: only the worker's own order is fixed.
  private static boolean orderFree(List<String> seen, String failed) {
    List<String> worker = new ArrayList<>();
    List<String> caller = new ArrayList<>();
    for (String s : seen) (s.startsWith("more") || s.equals("gate") ? caller : worker).add(s);
    return worker.equals(Arrays.asList("finished:false", failed, "gallery", failed, "gallery"))
        && caller.equals(Arrays.asList("more:true:4", "more:false:0", "gate"));
  }
}
