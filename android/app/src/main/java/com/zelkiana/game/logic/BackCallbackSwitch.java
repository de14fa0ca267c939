package com.zelkiana.game.logic;

/**
 * From Android 13 (API 33) the system asks an {@code OnBackInvokedCallback} instead of sending
 * the back key, and leaves the app when none is registered. The callback is registered exactly
 * while the game wants the back key (an activity screen runs) and removed otherwise, so that the
 * front screens leave the app with back as before.
 */
public final class BackCallbackSwitch {
  /** The first API level with OnBackInvokedCallback. */
  public static final int FIRST_LEVEL = 33;

  /** Registers and removes the callback (posts to the UI thread). */
  public interface Registrar {
    void register();

    void unregister();
  }

  private final boolean supported;
  private final Registrar registrar;
  private boolean registered;

  public BackCallbackSwitch(int sdkLevel, Registrar registrar) {
    this.supported = sdkLevel >= FIRST_LEVEL;
    this.registrar = registrar;
  }

  /** Called after every frame with whether the game wants the back key. */
  public synchronized void update(boolean wanted) {
    if (!supported || wanted == registered) return;
    registered = wanted;
    if (wanted) {
      registrar.register();
    } else {
      registrar.unregister();
    }
  }

  /** The activity goes: whatever was registered with it is gone. */
  public synchronized void forget() {
    registered = false;
  }

  public synchronized boolean isRegistered() {
    return registered;
  }
}
