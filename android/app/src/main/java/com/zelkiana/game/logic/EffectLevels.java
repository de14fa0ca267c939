package com.zelkiana.game.logic;

/**
 * SoundPool's view of an effect the engine plays: left and right volumes from the pan, the gain
 * and the effects volume, and a playback rate within what SoundPool accepts.
 */
public final class EffectLevels {
  private EffectLevels() {}

  static float clamp(float v, float lo, float hi) {
    if (Float.isNaN(v)) return lo;
    return Math.max(lo, Math.min(hi, v));
  }

  /** {left, right}: a pan of -1 is all left, 1 all right, 0 both at the full level. */
  public static float[] volumes(float pan, float gain, float effectsVolume) {
    float level = clamp(gain, 0f, 1f) * clamp(effectsVolume, 0f, 1f);
    float p = clamp(pan, -1f, 1f);
    float left = p > 0 ? level * (1f - p) : level;
    float right = p < 0 ? level * (1f + p) : level;
    return new float[] {left, right};
  }

  /** SoundPool plays rates from 0.5 to 2. */
  public static float rate(float pitch) {
    return clamp(pitch, 0.5f, 2f);
  }

  /** SoundPool's loop count: -1 forever, 0 once. */
  public static int loops(boolean loop) {
    return loop ? -1 : 0;
  }
}
