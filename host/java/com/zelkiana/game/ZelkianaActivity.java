package com.zelkiana.game;

import java.util.ArrayList;
import java.util.List;

/** Test host: the six static methods the library calls, recording each call. */
public final class ZelkianaActivity {
  /** One entry per call: method name, then its argument if any. */
  public static final List<String> calls = new ArrayList<>();
  /** When set, showMoreButton throws (the library must clear and log it). */
  public static volatile boolean throwFromShowMoreButton = false;
  public static String cachePath = "/tmp/zelkiana-jvm-cache";

  private ZelkianaActivity() {}

  public static synchronized String getCashPath() {
    calls.add("getCashPath");
    return cachePath;
  }

  public static synchronized void unzipResources(String password) {
    calls.add("unzipResources:" + password);
  }

  public static synchronized void showMoreButton(int mode) {
    calls.add("showMoreButton:" + mode);
    if (throwFromShowMoreButton) {
      throw new IllegalStateException("more button is broken");
    }
  }

  public static synchronized void hideMoreButton() {
    calls.add("hideMoreButton");
  }

  public static synchronized void saveImageToLibrary() {
    calls.add("saveImageToLibrary");
  }

  public static synchronized void OpenShareActivityWithScore(long score) {
    calls.add("OpenShareActivityWithScore:" + score);
  }

  /** All calls so far, joined by '\n'. */
  public static synchronized String drainCalls() {
    String joined = String.join("\n", calls);
    calls.clear();
    return joined;
  }

  public static void loadLibrary(String path) {
    System.load(path);
  }

  public static native void nativeUnzipCallBack(boolean success);

  public static native void nativeImageDownloaded(boolean success);

  /** Runs the library's unpacker on a new Java thread, as the device host does, and waits. */
  public static boolean unpackOnWorkerThread(String archive, String destination, String password)
      throws InterruptedException {
    boolean[] result = new boolean[1];
    Thread worker = new Thread(
        () -> result[0] = com.zelkiana.engine.Archive.unpack(archive, destination, password),
        "unpack-worker");
    worker.start();
    worker.join();
    return result[0];
  }

  /** Calls every native from a new Java thread and waits for it. */
  public static void callNativesFromOtherThread(float ratio) throws InterruptedException {
    Thread thread = new Thread(() -> {
      nativeUnzipCallBack(false);
      nativeUnzipCallBack(true);
      nativeImageDownloaded(true);
      nativeImageDownloaded(false);
      new com.jni.NativeJNI.NativeJNI().getScaleRatio(ratio);
    }, "host-thread");
    thread.start();
    thread.join();
  }
}
