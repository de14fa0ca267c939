package com.zelkiana.game;

/**
 * The published plug-ins the library starts: the app-review prompt and analytics. Static methods
 * called on the engine thread; they forward to the installed {@link Backend}, and do nothing
 * without one (an app built without the SDKs).
 */
public final class Plugins {
  private Plugins() {}

  /** The SDK adapters. */
  public interface Backend {
    void reviewInit(String configKey);

    void reviewShow(boolean force);

    void analyticsInit();

    void analyticsSetUserProperty(String name, String value);

    void analyticsSetScreen(String screenName, String screenClass);
  }

  private static volatile Backend backend;

  public static void setBackend(Backend value) {
    backend = value;
  }

  public static void reviewInit(String configKey) {
    Backend b = backend;
    if (b != null) b.reviewInit(configKey);
  }

  public static void reviewShow(boolean force) {
    Backend b = backend;
    if (b != null) b.reviewShow(force);
  }

  public static void analyticsInit() {
    Backend b = backend;
    if (b != null) b.analyticsInit();
  }

  public static void analyticsSetUserProperty(String name, String value) {
    Backend b = backend;
    if (b != null) b.analyticsSetUserProperty(name, value);
  }

  public static void analyticsSetScreen(String screenName, String screenClass) {
    Backend b = backend;
    if (b != null) b.analyticsSetScreen(screenName, screenClass);
  }
}
