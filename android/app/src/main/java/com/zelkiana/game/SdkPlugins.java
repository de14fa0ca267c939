package com.zelkiana.game;

import android.app.Activity;
import android.os.Bundle;
import android.util.Log;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * The plug-ins over the published SDKs, found at run time: Firebase Analytics and the Play
 * in-app review. When an SDK is not in the APK its calls do nothing. Analytics runs without the
 * advertising identifier and without personalised ads (the manifest's meta-data says so too).
 */
final class SdkPlugins implements Plugins.Backend {
  private static final String TAG = "ZelkianaPlugins";
  // The activity of the moment: a recreated activity takes over the process's plug-ins.
  private volatile Activity activity;
  private Object analytics;     // FirebaseAnalytics
  private Object reviewManager; // com.google.android.play.core.review.ReviewManager

  SdkPlugins(Activity activity) {
    this.activity = activity;
  }

  void attach(Activity newActivity) {
    activity = newActivity;
  }

  private static Object call(Object target, String name, Class<?>[] types, Object... args) {
    try {
      Method m = target.getClass().getMethod(name, types);
      return m.invoke(target, args);
    } catch (ReflectiveOperationException | RuntimeException e) {
      Log.w(TAG, name + " failed: " + e);
      return null;
    }
  }

  @Override
  public void reviewInit(String configKey) {
    try {
      Class<?> factory = Class.forName("com.google.android.play.core.review.ReviewManagerFactory");
      reviewManager = factory.getMethod("create", android.content.Context.class).invoke(null, activity);
    } catch (ReflectiveOperationException | RuntimeException e) {
      Log.i(TAG, "no review SDK: the rate button does nothing");
    }
  }

  @Override
  public void reviewShow(boolean force) {
    if (reviewManager == null) return;
    Object task = call(reviewManager, "requestReviewFlow", new Class<?>[0]);
    if (task == null) return;
    try {
      Class<?> listener = Class.forName("com.google.android.gms.tasks.OnCompleteListener");
      Object onComplete = Proxy.newProxyInstance(listener.getClassLoader(), new Class<?>[] {listener},
          (proxy, method, args) -> {
            if (!method.getName().equals("onComplete") || args == null) return null;
            Object done = args[0];
            Object ok = call(done, "isSuccessful", new Class<?>[0]);
            if (Boolean.TRUE.equals(ok)) {
              Object info = call(done, "getResult", new Class<?>[0]);
              Class<?> infoClass = Class.forName("com.google.android.play.core.review.ReviewInfo");
              call(reviewManager, "launchReviewFlow", new Class<?>[] {Activity.class, infoClass},
                  activity, info);
            }
            return null;
          });
      call(task, "addOnCompleteListener", new Class<?>[] {listener}, onComplete);
    } catch (ClassNotFoundException e) {
      Log.w(TAG, "review flow unavailable: " + e);
    }
  }

  @Override
  public void analyticsInit() {
    try {
      Class<?> c = Class.forName("com.google.firebase.analytics.FirebaseAnalytics");
      analytics = c.getMethod("getInstance", android.content.Context.class).invoke(null, activity);
      call(analytics, "setAnalyticsCollectionEnabled", new Class<?>[] {boolean.class}, true);
    } catch (ReflectiveOperationException | RuntimeException e) {
      Log.i(TAG, "no analytics SDK: screen names are not sent");
    }
  }

  @Override
  public void analyticsSetUserProperty(String name, String value) {
    if (analytics == null) return;
    call(analytics, "setUserProperty", new Class<?>[] {String.class, String.class}, name, value);
  }

  @Override
  public void analyticsSetScreen(String screenName, String screenClass) {
    if (analytics == null) return;
    Bundle params = new Bundle();
    params.putString("screen_name", screenName);
    params.putString("screen_class", screenClass);
    call(analytics, "logEvent", new Class<?>[] {String.class, Bundle.class}, "screen_view", params);
  }
}
