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

  private static volatile HostBridge bridge;
  private GameSurfaceView glView;
  private ImageButton moreButton;

  @Override
  protected void onCreate(Bundle state) {
    super.onCreate(state);
    getWindow().addFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN
        | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
    AndroidHostPlatform platform = new AndroidHostPlatform(this);
    bridge = new HostBridge(platform, new ParentalGate(new SecureRandom()));
    AudioHost.setBackend(new SoundPoolAudio(this));
    SystemHost.setDialogs(new AlertDialogs(this));
    Plugins.setBackend(new SdkPlugins(this));

    ResourceInstaller.install(shippedResources(), name -> getAssets().open("Resources/" + name),
        getFilesDir(), platform::log);
    EngineNatives.configure(getFilesDir().getAbsolutePath() + "/");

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

  // --- called by the library on the engine thread
  public static String getCashPath() {
    return bridge.getCashPath();
  }

  public static void unzipResources(String password) {
    bridge.unzipResources(password);
  }

  public static void showMoreButton(int mode) {
    bridge.showMoreButton(mode);
  }

  public static void hideMoreButton() {
    bridge.hideMoreButton();
  }

  public static void saveImageToLibrary() {
    bridge.saveImageToLibrary();
  }

  public static void OpenShareActivityWithScore(long score) {
    bridge.openShareActivityWithScore(score);
  }

  // --- the library's natives
  public static native void nativeUnzipCallBack(boolean success);

  public static native void nativeImageDownloaded(boolean success);

  public static native void nativePictureSaved(boolean saved);
}
