package com.zelkiana.engine;

/**
 * The natives the app calls to drive the engine. The GL thread reports the surface and asks for
 * frames; touches, keys and lifecycle changes may come from any thread (the UI thread on a
 * device) and reach the engine at the start of its next frame.
 */
public final class EngineNatives {
  private EngineNatives() {}

  // MotionEvent action codes the engine understands.
  public static final int ACTION_DOWN = 0;
  public static final int ACTION_UP = 1;
  public static final int ACTION_MOVE = 2;
  public static final int ACTION_CANCEL = 3;
  public static final int ACTION_POINTER_DOWN = 5;
  public static final int ACTION_POINTER_UP = 6;
  public static final int KEYCODE_BACK = 4;

  /**
   * Any thread, any number of times, before the first surface: the engine's writable directory.
   * A call once the first surface is there logs one line and changes nothing.
   */
  public static native void configure(String writableDir);

  /**
   * GL thread, context current: the first call starts the game and makes its thread the engine
   * thread; later ones restore GL objects. A later call from another thread is refused with one
   * log line while the engine thread lives; once that thread has ended (a new GL thread after the
   * view was attached again), the calling thread becomes the engine thread.
   */
  public static native void surfaceCreated();

  /** GL thread: the frame size in pixels; 0 x 0 is ignored. */
  public static native void surfaceChanged(int width, int height);

  /** GL thread: one pass of the main loop. */
  public static native void drawFrame();

  /** Any thread: window pixels, origin top-left. */
  public static native void touch(int action, int pointerId, float x, float y);

  /**
   * Any thread: whether the game takes the key. Only the back key, and only while a screen that
   * uses it runs (an activity, an overlay on it); on the other screens the system takes it and
   * leaves the app. A release goes where its press went.
   */
  public static native boolean key(int keyCode, boolean down);

  /** Any thread: whether the back key would be taken now (for Android 13's back callback). */
  public static native boolean wantsBackKey();

  public static native void paused();

  public static native void resumed();

  public static native void lowMemory();
}
