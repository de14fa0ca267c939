package com.zelkiana.game.logic;

/**
 * Turns one MotionEvent (its masked action, action index and pointers) into the engine's touch
 * calls: a move reports every pointer, a down or up only the pointer it is about, a cancel ends
 * every pointer.
 */
public final class TouchForwarder {
  /** EngineNatives.touch. */
  public interface Sink {
    void touch(int action, int pointerId, float x, float y);
  }

  public static final int DOWN = 0;
  public static final int UP = 1;
  public static final int MOVE = 2;
  public static final int CANCEL = 3;
  public static final int POINTER_DOWN = 5;
  public static final int POINTER_UP = 6;

  private TouchForwarder() {}

  /** Returns whether the event meant something to the engine. */
  public static boolean forward(
      int actionMasked, int actionIndex, int[] ids, float[] xs, float[] ys, Sink sink) {
    int count = Math.min(ids.length, Math.min(xs.length, ys.length));
    switch (actionMasked) {
      case MOVE:
      case CANCEL:
        for (int i = 0; i < count; ++i) sink.touch(actionMasked, ids[i], xs[i], ys[i]);
        return count > 0;
      case DOWN:
      case UP:
      case POINTER_DOWN:
      case POINTER_UP:
        if (actionIndex < 0 || actionIndex >= count) return false;
        sink.touch(actionMasked, ids[actionIndex], xs[actionIndex], ys[actionIndex]);
        return true;
      default:
        return false;
    }
  }
}
