package com.zelkiana.game;

import android.app.Activity;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import android.view.WindowManager;
import android.widget.FrameLayout;
import android.widget.ImageButton;
import com.zelkiana.engine.AudioHost;
import com.zelkiana.engine.EngineNatives;
import com.zelkiana.engine.SystemHost;
import com.zelkiana.game.logic.HostBridge;
import com.zelkiana.game.logic.ParentalGate;
import com.zelkiana.game.logic.ResourceInstaller;
import java.io.IOException;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/**
 * The host activity: one full-screen portrait GL view, the "More" overlay button, and the six
 * static methods the library calls (their work is {@link HostBridge}'s).
 */
public final class ZelkianaActivity extends Activity {
  static {
    System.loadLibrary("zelkiana");
  }

  private GameSurfaceView glView;
  private ImageButton moreButton;

  @Override
  protected void onCreate(Bundle state) {
    super.onCreate(state);
    getWindow().addFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN
        | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
    AndroidHostPlatform platform = new AndroidHostPlatform(this);
    startHost(platform, new ParentalGate(new SecureRandom()), new SoundPoolAudio(this),
        new AlertDialogs(this), new SdkPlugins(this), shippedResources(),
        name -> getAssets().open("Resources/" + name));

    FrameLayout root = new FrameLayout(this);
    glView = new GameSurfaceView(this);
    root.addView(glView);
    moreButton = new ImageButton(this);
    moreButton.setImageResource(android.R.drawable.ic_menu_more);
    moreButton.setVisibility(View.GONE);
    moreButton.setOnClickListener(v -> bridge.moreButtonPressed(platform::openMorePage));
    FrameLayout.LayoutParams corner = new FrameLayout.LayoutParams(
        FrameLayout.LayoutParams.WRAP_CONTENT, FrameLayout.LayoutParams.WRAP_CONTENT,
        android.view.Gravity.TOP | android.view.Gravity.END);
    root.addView(moreButton, corner);
    setContentView(root);
    hideSystemBars();
  }

  private List<String> shippedResources() {
    try {
      String[] names = getAssets().list("Resources");
      return names == null ? Collections.emptyList() : Arrays.asList(names);
    } catch (IOException e) {
      return Collections.emptyList();
    }
  }

  private void hideSystemBars() {
    getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN
        | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
        | View.SYSTEM_UI_FLAG_LAYOUT_STABLE);
  }

  void setMoreButtonVisible(boolean visible) {
    runOnUiThread(() -> moreButton.setVisibility(visible ? View.VISIBLE : View.GONE));
  }

  @Override
  protected void onPause() {
    EngineNatives.paused();
    glView.onPause();
    AudioHost.pauseMusic();
    super.onPause();
  }

  @Override
  protected void onResume() {
    super.onResume();
    hideSystemBars();
    glView.onResume();
    EngineNatives.resumed();
    AudioHost.resumeMusic();
  }

  @Override
  public void onTrimMemory(int level) {
    super.onTrimMemory(level);
    if (level >= TRIM_MEMORY_RUNNING_LOW) EngineNatives.lowMemory();
  }

  @Override
  public void onLowMemory() {
    super.onLowMemory();
    EngineNatives.lowMemory();
  }

  @Override
  public boolean onKeyDown(int keyCode, KeyEvent event) {
    return EngineNatives.key(keyCode, true) || super.onKeyDown(keyCode, event);
  }

  @Override
  public boolean onKeyUp(int keyCode, KeyEvent event) {
    return EngineNatives.key(keyCode, false) || super.onKeyUp(keyCode, event);
  }

  AssetManager assets() {
    return getAssets();
  }

  // The library's side. The JVM run on the desktop compiles the lines from here to the end
  // marker as this class (without Android) and drives them with a recording platform: keep
  // everything between the markers free of android.* and of the activity's instance members.
  // library side: begin
  private static volatile HostBridge bridge;

  /**
   * The host's start before any surface: the backends the library calls, the bridge to the
   * platform, the first-start copy of the files the APK ships under Resources/, then the
   * engine's writable directory.
   */
  public static void startHost(HostBridge.Platform platform, ParentalGate gate,
      AudioHost.Backend audio, SystemHost.Dialogs dialogs, Plugins.Backend plugins,
      List<String> shipped, ResourceInstaller.Source shippedSource) {
    bridge = new HostBridge(platform, gate, ZelkianaActivity::nativeUnzipCallBack);
    AudioHost.setBackend(audio);
    SystemHost.setDialogs(dialogs);
    Plugins.setBackend(plugins);
    ResourceInstaller.install(shipped, shippedSource, platform.filesDir(), platform::log);
    EngineNatives.configure(platform.filesDir().getAbsolutePath() + "/");
  }

  // Called by the library on the engine thread.
  public static String getCashPath() {
    HostBridge b = bridge;
    return b == null ? "" : b.getCashPath();
  }

  public static void unzipResources(String password) {
    HostBridge b = bridge;
    if (b != null) b.unzipResources(password);
  }

  public static void showMoreButton(int mode) {
    HostBridge b = bridge;
    if (b != null) b.showMoreButton(mode);
  }

  public static void hideMoreButton() {
    HostBridge b = bridge;
    if (b != null) b.hideMoreButton();
  }

  public static void saveImageToLibrary() {
    HostBridge b = bridge;
    if (b != null) b.saveImageToLibrary();
  }

  public static void OpenShareActivityWithScore(long score) {
    HostBridge b = bridge;
    if (b != null) b.openShareActivityWithScore(score);
  }

  // The library's natives.
  public static native void nativeUnzipCallBack(boolean success);

  public static native void nativeImageDownloaded(boolean success);
  // library side: end
}
