package com.zelkiana.game;

import android.app.Activity;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.media.AudioManager;
import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import android.view.View;
import android.view.WindowManager;
import android.widget.FrameLayout;
import android.widget.ImageButton;
import com.zelkiana.engine.AudioHost;
import com.zelkiana.engine.EngineNatives;
import com.zelkiana.engine.SystemHost;
import com.zelkiana.game.logic.BackCallbackSwitch;
import com.zelkiana.game.logic.GlThreadCall;
import com.zelkiana.game.logic.HostBridge;
import com.zelkiana.game.logic.ParentalGate;
import com.zelkiana.game.logic.ResourceInstaller;
import com.zelkiana.game.logic.TrimPolicy;
import java.io.IOException;
import java.security.SecureRandom;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.Executor;

/**
 * The host activity: one full-screen portrait GL view, the "More" overlay button, and the six
 * static methods the library calls (their work is {@link HostBridge}'s). The engine and its
 * backends belong to the process: an activity made again (after the system ended the old one)
 * attaches to them instead of starting a second set.
 */
public final class ZelkianaActivity extends Activity {
  static {
    System.loadLibrary("zelkiana");
  }

  private static final String TAG = "ZelkianaActivity";
  // The process's audio and plug-ins; an activity made again keeps them.
  private static SoundPoolAudio audio;
  private static SdkPlugins sdkPlugins;

  private GameSurfaceView glView;
  private ImageButton moreButton;
  private AlertDialogs dialogs;
  private BackCallbackSwitch backSwitch;
  private BackInvokedCallbacks backCallbacks;
  private final TrimPolicy trimPolicy = new TrimPolicy();
  private AudioManager audioManager;
  private boolean inFront;
  private final AudioManager.OnAudioFocusChangeListener focusListener = change -> {
    if (change == AudioManager.AUDIOFOCUS_GAIN) {
      if (inFront) audio.resumeAll();
    } else if (change < 0) {
      audio.pauseAll();
    }
  };

  @Override
  protected void onCreate(Bundle state) {
    super.onCreate(state);
    getWindow().addFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN
        | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
    drawIntoTheCutout();
    setVolumeControlStream(AudioManager.STREAM_MUSIC);
    audioManager = (AudioManager) getSystemService(AUDIO_SERVICE);
    dialogs = new AlertDialogs(this);
    if (audio == null) audio = new SoundPoolAudio(this);
    if (sdkPlugins == null) {
      sdkPlugins = new SdkPlugins(this);
    } else {
      sdkPlugins.attach(this);
    }
    AndroidHostPlatform platform = new AndroidHostPlatform(this, dialogs);
    startHost(platform, new ParentalGate(new SecureRandom()), audio, dialogs, sdkPlugins,
        shippedResources(), name -> getAssets().open("Resources/" + name));

    backCallbacks = new BackInvokedCallbacks(this);
    backSwitch = new BackCallbackSwitch(Build.VERSION.SDK_INT, new BackCallbackSwitch.Registrar() {
      @Override
      public void register() {
        runOnUiThread(backCallbacks::register);
      }

      @Override
      public void unregister() {
        runOnUiThread(backCallbacks::unregister);
      }
    });
    FrameLayout root = new FrameLayout(this);
    glView = new GameSurfaceView(this, backSwitch::update);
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

  // From Android 9 the game draws under a notch on the short edges too, so that the frame does
  // not change size when the bars come and go. (The field is newer than the app's minimum API.)
  private void drawIntoTheCutout() {
    if (Build.VERSION.SDK_INT < 28) return;
    WindowManager.LayoutParams attributes = getWindow().getAttributes();
    try {
      final int shortEdges = 1;  // LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES
      WindowManager.LayoutParams.class.getField("layoutInDisplayCutoutMode")
          .setInt(attributes, shortEdges);
      getWindow().setAttributes(attributes);
    } catch (ReflectiveOperationException e) {
      Log.w(TAG, "no display cutout mode: " + e);
    }
  }

  // The layout flags keep the surface at the full screen while the bars show and hide.
  private void hideSystemBars() {
    getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN
        | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
        | View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
        | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
  }

  @Override
  public void onWindowFocusChanged(boolean hasFocus) {
    super.onWindowFocusChanged(hasFocus);
    // A dialog or the notification shade brings the bars back.
    if (hasFocus) hideSystemBars();
  }

  void setMoreButtonVisible(boolean visible) {
    runOnUiThread(() -> moreButton.setVisibility(visible ? View.VISIBLE : View.GONE));
  }

  @Override
  protected void onPause() {
    inFront = false;
    // Delivered while the surface is still there: GLSurfaceView draws no frame after onPause.
    pauseEngine(glView::queueEvent);
    glView.onPause();
    audio.pauseAll();
    audioManager.abandonAudioFocus(focusListener);
    super.onPause();
  }

  @Override
  protected void onResume() {
    super.onResume();
    inFront = true;
    hideSystemBars();
    glView.onResume();
    EngineNatives.resumed();
    trimPolicy.resumed();
    int focus = audioManager.requestAudioFocus(
        focusListener, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
    if (focus == AudioManager.AUDIOFOCUS_REQUEST_GRANTED) audio.resumeAll();
  }

  @Override
  protected void onDestroy() {
    // The engine and its audio belong to the process and stay; what belongs to this activity
    // (its dialogs, its back callback) goes with it.
    dialogs.dismissAll();
    backCallbacks.unregister();
    backSwitch.forget();
    super.onDestroy();
  }

  @Override
  public void onTrimMemory(int level) {
    super.onTrimMemory(level);
    if (trimPolicy.shouldPurge(level)) EngineNatives.lowMemory();
  }

  @Override
  public void onLowMemory() {
    super.onLowMemory();
    EngineNatives.lowMemory();
  }

  // Before Android 13, and on it without the registered callback, the back key comes here.
  @Override
  public boolean onKeyDown(int keyCode, KeyEvent event) {
    return EngineNatives.key(keyCode, true) || super.onKeyDown(keyCode, event);
  }

  @Override
  public boolean onKeyUp(int keyCode, KeyEvent event) {
    return EngineNatives.key(keyCode, false) || super.onKeyUp(keyCode, event);
  }

  @Override
  public void onRequestPermissionsResult(int code, String[] permissions, int[] results) {
    super.onRequestPermissionsResult(code, permissions, results);
    if (code != AndroidHostPlatform.GALLERY_PERMISSION_REQUEST) return;
    galleryPermissionAnswered(
        results.length > 0 && results[0] == PackageManager.PERMISSION_GRANTED);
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
   * engine's writable directory. Once per process: a later activity only brings its platform
   * and dialogs to the running bridge and engine (false).
   */
  public static synchronized boolean startHost(HostBridge.Platform platform, ParentalGate gate,
      AudioHost.Backend audio, SystemHost.Dialogs dialogs, Plugins.Backend plugins,
      List<String> shipped, ResourceInstaller.Source shippedSource) {
    if (bridge != null) {
      bridge.attach(platform);
      SystemHost.setDialogs(dialogs);
      return false;
    }
    bridge = new HostBridge(platform, gate, ZelkianaActivity::nativeUnzipCallBack);
    AudioHost.setBackend(audio);
    SystemHost.setDialogs(dialogs);
    Plugins.setBackend(plugins);
    ResourceInstaller.install(shipped, shippedSource, platform.filesDir(), platform::log);
    EngineNatives.configure(platform.filesDir().getAbsolutePath() + "/");
    return true;
  }

  /**
   * The activity leaves the screen: the engine enters the background on its GL thread before
   * the view pauses (waiting a bounded time for a frame in progress).
   */
  public static void pauseEngine(Executor glThread) {
    if (!GlThreadCall.runAndWait(glThread, EngineNatives::paused, GlThreadCall.WAIT_MILLIS)) {
      // Still queued: it runs before the GL thread pauses.
      HostBridge b = bridge;
      if (b != null) b.log("the GL thread took over a second to take the pause");
    }
  }

  /** The player's answer to the storage permission question. */
  public static void galleryPermissionAnswered(boolean granted) {
    HostBridge b = bridge;
    if (b != null) b.galleryPermissionAnswered(granted);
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

  public static native void nativePictureSaved(boolean saved);
  // library side: end
}
