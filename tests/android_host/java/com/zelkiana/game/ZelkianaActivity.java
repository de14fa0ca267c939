package com.zelkiana.game;

import com.zelkiana.game.logic.HostBridge;

/**
 * The host activity's Java face in the JVM run: the six static methods the library calls, each
 * recorded and handed to the app's own HostBridge, and the natives the host calls back.
 */
public final class ZelkianaActivity {
  private ZelkianaActivity() {}

  static volatile HostBridge bridge;
  static final StringBuilder calls = new StringBuilder();

  static synchronized void record(String call) {
    calls.append(call).append('\n');
  }

  static synchronized String drainCalls() {
    String s = calls.toString();
    calls.setLength(0);
    return s;
  }

  public static String getCashPath() {
    record("getCashPath");
    return bridge.getCashPath();
  }

  public static void unzipResources(String password) {
    record("unzipResources");  // the password stays out of every record
    bridge.unzipResources(password);
  }

  public static void showMoreButton(int mode) {
    record("showMoreButton:" + mode);
    bridge.showMoreButton(mode);
  }

  public static void hideMoreButton() {
    record("hideMoreButton");
    bridge.hideMoreButton();
  }

  public static void saveImageToLibrary() {
    record("saveImageToLibrary");
    bridge.saveImageToLibrary();
  }

  public static void OpenShareActivityWithScore(long score) {
    record("OpenShareActivityWithScore:" + score);
    bridge.openShareActivityWithScore(score);
  }

  public static native void nativeUnzipCallBack(boolean success);

  public static native void nativeImageDownloaded(boolean success);

  public static native void nativePictureSaved(boolean saved);
}
