package com.zelkiana.engine;

/** The engine's system message box, shown by the installed {@link Dialogs} (an AlertDialog). */
public final class SystemHost {
  private SystemHost() {}

  /** Shows a message to the player; called on the engine thread. */
  public interface Dialogs {
    void showMessageBox(String title, String message);
  }

  private static volatile Dialogs dialogs;

  public static void setDialogs(Dialogs value) {
    dialogs = value;
  }

  public static void showMessageBox(String title, String message) {
    Dialogs d = dialogs;
    if (d != null) d.showMessageBox(title == null ? "" : title, message == null ? "" : message);
  }
}
